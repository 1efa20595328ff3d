/*
 * Turns normalized blend time into a weight with tweeny's cubic curves. At t = 0.5, EaseIn gives
 * 0.125, EaseOut 0.875 and EaseInOut 0.5.
 */
#include "vcam/blend.h"

#include <tweeny/easing.h>
#include <algorithm>
#include <cmath>

namespace vcam {

float BlendWeight(BlendStyle style, float t) {
    if (style == BlendStyle::Cut) return 1.0f;
    // Non-finite time counts as 0, so even infinity yields the start of the blend, not its end.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (style) {
        case BlendStyle::EaseInOut:
            return E::cubicInOut.run(t, 0.0f, 1.0f);
        case BlendStyle::EaseIn:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case BlendStyle::EaseOut:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        case BlendStyle::Linear:
        case BlendStyle::Cut:
            break;
    }
    return t;
}

}  // namespace vcam
