/*
 * Maps progress from 0 to 1 onto an easing curve and converts curves to and from their names.
 * Evaluate handles the ends itself and passes the range between to tweeny, or to the local elastic
 * formulas. The name table is indexed by the enum's value, so both must keep the same order.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

template <class Curve>
float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

// tweeny's elastic curves snap to the end value from t = 0.999 on, a visible step of up to
// 0.007 just before the end; these are the same curves (period 0.3, 0.45 for in-out, amplitude
// 1) without the cut-off.
float ElasticIn(float t) {
    const float p = 0.3f, s = p / 4;
    // The curve is anchored at its end: at t = 1, u is 0 and the sine is sin(-pi/2) = -1, so the
    // result is exactly 1 in theory. At t = 0 it would be about -0.0005, which Evaluate's early
    // return hides.
    const float u = t - 1;
    return -(std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
}
// Mirror image of ElasticIn: it starts at 1 * -1 + 1 = 0 and would end about 0.0005 above 1
// without Evaluate's early return.
float ElasticOut(float t) {
    const float p = 0.3f, s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}
float ElasticInOut(float t) {
    const float p = 0.3f * 1.5f, s = p / 4;
    // Stretches t to -1..1 so that each half runs its own curve. At u = 0 both give 0.5, so the
    // halves join without a jump.
    const float u = 2 * t - 1;
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p);
    return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) + 1;
}

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(size_t(Ease::InOutBounce) + 1 == kNames.size());

}  // namespace

// The negated test for t > 0 sends NaN to 0 as well. Between the ends the back and elastic curves
// leave the range 0 to 1, so callers must cope with values outside it.
float Evaluate(Ease ease, float t) {
    // The clamp also gives the exponential curves their exact end points (the plain formulas
    // stop short by 2^-10 at both ends).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Run(E::linear, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        // tweeny's back curves use the same 1.70158 overshoot (1.70158 * 1.525 for in-out).
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InElastic:
            return ElasticIn(t);
        case Ease::OutElastic:
            return ElasticOut(t);
        case Ease::InOutElastic:
            return ElasticInOut(t);
        // tweeny's bounce-in curves are only right for a 0 start, which is all we pass.
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value that no case names, such as a number cast to Ease. EaseName gives
    // "OutQuad" for a value beyond its table, in line with this curve.
    return Run(E::quadraticOut, t);
}

// The cast to size_t turns a negative value into a huge one, so the single comparison covers both
// ends of the table.
std::string_view EaseName(Ease ease) {
    size_t i = size_t(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("OutQuad");
}

// The match is exact, including case: "OutQuad" is found, "outquad" gives nullopt, and the caller
// chooses what to do then.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Ease(i);
    return std::nullopt;
}

}  // namespace engine
