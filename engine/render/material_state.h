#pragma once
// How the renderer reads a Material: which built-in shader, the blend factors, depth writing,
// alpha test and the render queue. Kept apart from GL so it can be checked headless.
//
// Shaders: "Unlit/Color", "Standard" (one directional light + ambient, and its shadows),
// "Unlit/Texture", "Particles/Additive", "Skybox/Gradient" (only as a camera's sky: on a mesh it
// draws as "Unlit/Color"). Blend factors use this numbering: 0 zero, 1 one, 2 dst colour,
// 3 src colour, 4 one minus dst colour, 5 src alpha, 6 one minus src colour, 7 dst alpha,
// 8 one minus dst alpha, 9 src alpha saturate, 10 one minus src alpha.
//
// Properties read: ints "_SrcBlend", "_DstBlend", "_ZWrite"; float "_Cutoff" (0.5);
// keywords "_ALPHATEST_ON" (discard below the cutoff), "_ALPHABLEND_ON" (src alpha /
// one minus src alpha when no factors are set), "_ALPHAPREMULTIPLY_ON" (colour times alpha,
// one / one minus src alpha when no factors are set). Render queue: the material's, or the
// shader's own when -1 (2000 geometry, 3000 for "Particles/Additive"). Queues above 2500 are
// drawn after the opaque ones, back to front.
#include <string>

#include "engine/core/material.h"

namespace engine {

enum class ShaderKind { UnlitColor, Standard, UnlitTexture, ParticlesAdditive, SkyboxGradient };

enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

namespace RenderQueue {
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int LastOpaque = 2500;
}  // namespace RenderQueue

struct MaterialState {
    ShaderKind shader = ShaderKind::Standard;
    bool knownShader = true;
    BlendFactor src = BlendFactor::One, dst = BlendFactor::Zero;
    bool zwrite = true;
    bool alphaTest = false;
    float cutoff = 0.5f;
    bool premultiply = false;
    int queue = RenderQueue::Geometry;
    bool lit = true;
    bool usesTexture = true;
    bool blends() const { return !(src == BlendFactor::One && dst == BlendFactor::Zero); }
    bool transparentQueue() const { return queue > RenderQueue::LastOpaque; }
};

// Unknown shader names fall back to "Standard" (knownShader = false, for one log line by the
// caller); out-of-range blend factors fall back to the shader's own.
MaterialState ResolveMaterialState(const Material& m);
bool ParseShaderName(const std::string& name, ShaderKind& out);
int DefaultQueue(ShaderKind kind);

}  // namespace engine
