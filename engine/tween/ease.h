#pragma once
// Easing curves: pure functions from normalized time t in [0, 1] to eased progress.
// Every curve returns exactly 0 at t <= 0 and exactly 1 at t >= 1 (back and elastic curves
// leave [0, 1] in between). The back curves overshoot by kBackOvershoot.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A tween without a stated ease uses this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress at t (clamped to [0, 1]; NaN reads as 0).
float Evaluate(Ease ease, float t);

// "OutBack", "Linear"... as spelled in the enum; used by data files that name an ease.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
