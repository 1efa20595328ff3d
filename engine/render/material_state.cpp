/*
 * Turns a Material's shader name, keywords and properties into the settled state the renderer
 * draws with. ResolveMaterialState works in layers where the later one wins: shader defaults, then
 * keywords, then explicit properties. It keeps no state of its own.
 */
#include "engine/render/material_state.h"

namespace engine {

// Matches the exact name. On an unknown name out is left untouched, so the caller has to choose
// the fallback.
bool ParseShaderName(const std::string& name, ShaderKind& out) {
    if (name == "Unlit/Color") {
        out = ShaderKind::UnlitColor;
    } else if (name == "Standard") {
        out = ShaderKind::Standard;
    } else if (name == "Unlit/Texture") {
        out = ShaderKind::UnlitTexture;
    } else if (name == "Particles/Additive") {
        out = ShaderKind::ParticlesAdditive;
    } else if (name == "Skybox/Gradient") {
        out = ShaderKind::SkyboxGradient;
    } else {
        return false;
    }
    return true;
}

int DefaultQueue(ShaderKind kind) {
    return kind == ShaderKind::ParticlesAdditive ? RenderQueue::Transparent : RenderQueue::Geometry;
}

namespace {
bool ValidFactor(int v) {
    return v >= 0 && v <= 10;
}
}  // namespace

MaterialState ResolveMaterialState(const Material& m) {
    MaterialState s;
    s.knownShader = ParseShaderName(m.shader, s.shader);
    if (!s.knownShader) s.shader = ShaderKind::Standard;
    s.lit = s.shader == ShaderKind::Standard;
    s.usesTexture = s.shader != ShaderKind::UnlitColor && s.shader != ShaderKind::SkyboxGradient;

    // The shader's own state first.
    if (s.shader == ShaderKind::ParticlesAdditive) {
        s.src = BlendFactor::SrcAlpha;
        s.dst = BlendFactor::One;
        s.zwrite = false;
    }
    // Keywords imply the usual factors when a material names no factors of its own.
    if (m.IsKeywordEnabled("_ALPHABLEND_ON")) {
        s.src = BlendFactor::SrcAlpha;
        s.dst = BlendFactor::OneMinusSrcAlpha;
        s.zwrite = false;
    }
    // Comes after the alpha blend keyword, so with both enabled the source factor ends as One.
    if (m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON")) {
        s.premultiply = true;
        s.src = BlendFactor::One;
        s.dst = BlendFactor::OneMinusSrcAlpha;
        s.zwrite = false;
    }
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    if (m.HasProperty("_Cutoff")) s.cutoff = m.GetFloat("_Cutoff");

    const auto& ints = m.ints();
    const auto& floats = m.floats();
    // Ints are searched before floats, and a float is cut to an int, so 5.0 reads as 5. When
    // neither has the key, out stays as it was.
    auto readInt = [&](const char* key, int& out) {
        if (auto it = ints.find(key); it != ints.end()) {
            out = it->second;
            return true;
        }
        if (auto it = floats.find(key); it != floats.end()) {
            out = int(it->second);
            return true;
        }
        return false;
    };
    int v = 0;
    // A factor outside 0 to 10, such as 11, is ignored, and the one chosen by shader or keywords
    // stays.
    if (readInt("_SrcBlend", v) && ValidFactor(v)) s.src = BlendFactor(v);
    if (readInt("_DstBlend", v) && ValidFactor(v)) s.dst = BlendFactor(v);
    if (readInt("_ZWrite", v)) s.zwrite = v != 0;

    // Zero counts as a queue set by the material; only a negative value asks for the default. That
    // default follows the shader alone, so blend keywords don't move a material to the transparent
    // queue.
    s.queue = m.renderQueue >= 0 ? m.renderQueue : DefaultQueue(s.shader);
    return s;
}

}  // namespace engine
