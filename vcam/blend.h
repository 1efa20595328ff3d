#pragma once
// How the brain moves from one live camera to the next.
namespace vcam {

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds; 0 or less is a cut
};

// Blend weight of the incoming camera at normalized time t (clamped to [0, 1]): exactly 0 at
// t = 0 and exactly 1 at t = 1; a cut is 1 throughout.
float BlendWeight(BlendStyle style, float t);

}  // namespace vcam
