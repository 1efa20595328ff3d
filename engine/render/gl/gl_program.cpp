/*
 * Turns pairs of shader bodies into linked GL programs and holds the GLSL text of those bodies.
 * BuildProgram sends each body through Source and Compile and links the two results; a failure at
 * either stage is logged and comes back as 0. A vertex body's outputs have to match, in name and
 * type, the inputs of the fragment body it is linked with. GlRenderer looks the uniforms up by
 * name as strings, so a rename has to be made on both sides.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// GLSL accepts nothing but comments and white space before #version, so the header goes in front
// and the bodies carry no version line of their own.
std::string Source(const char* body, bool gles) {
    // GLSL ES has no default precision for shadow samplers.
    std::string s = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           "precision highp sampler2DShadow;\n"
                         : "#version 330 core\n";
    return s + body;
}

// Returns a shader object the caller must delete, or 0 once the error is logged and the failed
// object freed.
GLuint Compile(const char* name, GLenum kind, const std::string& src) {
    GLuint sh = glCreateShader(kind);
    const char* p = src.c_str();
    // GL copies the text during this call, so src may go away afterwards; the null length array
    // means the string ends at its terminating zero.
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminating zero and is 0 when the driver has no message;
        // at least one zeroed byte keeps msg.data() a valid string to log.
        std::vector<char> msg(size_t(std::max(len, 1)), 0);
        glGetShaderInfoLog(sh, len, nullptr, msg.data());
        Log::Error("render: {} {} shader does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", msg.data());
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

// Both stages are compiled before either is checked, so one run logs the errors of both. The
// caller owns the returned program and must delete it.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, Source(vertexBody, gles));
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Source(fragmentBody, gles));
    if (!vs || !fs) {
        // One stage may have compiled; it is freed here because no program will take it over.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Deleting an attached shader only marks it: GL frees it together with the program, so from
    // here on prog is the one handle to look after.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> msg(size_t(std::max(len, 1)), 0);
        glGetProgramInfoLog(prog, len, nullptr, msg.data());
        Log::Error("render: {} program does not link: {}", name, msg.data());
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

// Serves the colour pass and the depth-normals pass. A mat4 attribute takes four locations in a
// row (4 to 7) and the mat3 three (8 to 10), so no other attribute may use 4 to 10. A zero normal
// skips the division and just gets no shadow offset. The shadow position is not divided by s.w, so
// u_shadowMatrix has to be an orthographic one; the 0.5 terms then map -1..1 to the 0..1 of a
// texture.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Per instance: draws of one mesh and material go out together, each with its own matrices.
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform vec4 u_texST;
// The light's shadow map: world to its clip space; x moves the point along its normal, y is
// taken off its depth (both against a surface shading itself).
uniform mat4 u_shadowMatrix;
uniform vec2 u_shadowBias;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_viewZ;
out vec3 v_shadow;
void main() {
    vec4 world = a_model * vec4(a_pos, 1.0);
    gl_Position = u_viewProj * world;
    v_normal = a_normalMatrix * a_normal;
    v_uv = a_uv * u_texST.xy + u_texST.zw;
    v_color = a_color;
    v_viewZ = (u_view * world).z;
    float len = length(v_normal);
    vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0);
    vec4 s = u_shadowMatrix * vec4(world.xyz + n * u_shadowBias.x, 1.0);
    v_shadow = s.xyz * 0.5 + 0.5;
    v_shadow.z -= u_shadowBias.y;
}
)";

// Depth only, into the shadow map.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (a_model * vec4(a_pos, 1.0)); }
)";

// Only depth is written. Nothing is sampled or discarded, so a caster with a cut-out texture
// throws the shadow of its whole geometry.
const char* const kShadowFragment = R"(
void main() {}
)";

// A vertical gradient from the view's rays: up is u_top, the horizon u_horizon, down u_bottom.
// Parallel (orthographic) rays all point one way, so there the screen's height stands in.
const char* const kSkyFragment = R"(
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform int u_ortho;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_exponent;
out vec4 o_color;
void main() {
    float e;
    if (u_ortho == 1) {
        e = clamp(v_uv.y, 0.0, 1.0);
    } else {
        vec2 ndc = v_uv * 2.0 - 1.0;
        vec4 n = u_invViewProj * vec4(ndc, -1.0, 1.0);
        vec4 f = u_invViewProj * vec4(ndc, 1.0, 1.0);
        vec3 dir = normalize(f.xyz / f.w - n.xyz / n.w);
        e = dir.y;
    }
    float k = max(u_exponent, 0.01);
    vec3 c = e >= 0.0 ? mix(u_horizon, u_top, pow(e, k)) : mix(u_horizon, u_bottom, pow(-e, k));
    o_color = vec4(c, 1.0);
}
)";

// Soft mode averages four taps, one texel out along both diagonals: if two read 1 and two read 0,
// s is 0.5, and a strength of 0.8 gives mix(1.0, 0.5, 0.8) = 0.6 of the light. The shadow scales
// the diffuse part alone, so ambient light remains in full shadow. The cutoff is tested before
// lighting and premultiplying, against the alpha of texture, material and vertex colour multiplied
// together.
const char* const kMeshFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_viewZ;
in vec3 v_shadow;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform int u_lit;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_cutoff;
uniform int u_premultiply;
uniform int u_shadowMode;  // 0 none, 1 hard, 2 soft
uniform int u_receive;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;
// How much of the light reaches this point: 1 in the open, 1 - strength in full shadow.
// Each tap compares with the four nearest texels and blends them.
float Lighted() {
    if (u_shadowMode == 0 || u_receive == 0) return 1.0;
    vec3 p = v_shadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float s;
    if (u_shadowMode == 1) {
        s = texture(u_shadowMap, p);
    } else {
        vec2 d = u_shadowTexel;
        s = 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                    texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                    texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                    texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
    }
    return mix(1.0, s, u_shadowStrength);
}
void main() {
    vec4 c = texture(u_tex, v_uv) * u_color * v_color;
    if (c.a < u_cutoff) discard;
    if (u_lit == 1) {
        float len = length(v_normal);
        vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0, 1.0, 0.0);
        float diffuse = max(dot(n, u_lightDir), 0.0);
        diffuse *= Lighted();
        c.rgb *= u_ambient + u_lightColor * diffuse;
    }
    if (u_premultiply == 1) c.rgb *= c.a;
    o_color = c;
}
)";

// View-space normal in xy and linear depth (0 at the eye, 1 at the far plane) in zw, 16 bits.
const char* const kDepthNormalsFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_viewZ;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform float u_cutoff;
uniform float u_far;
out vec4 o_color;
void main() {
    float a = texture(u_tex, v_uv).a * u_color.a * v_color.a;
    if (a < u_cutoff) discard;
    float len = length(v_normal);
    vec3 n = len > 1e-6 ? v_normal / len : vec3(0.0, 0.0, -1.0);
    float d = clamp(v_viewZ / u_far, 0.0, 0.9999);
    vec2 enc = fract(vec2(1.0, 255.0) * d);
    enc.x -= enc.y / 255.0;
    o_color = vec4(n.xy * 0.5 + 0.5, enc);
}
)";

// One triangle covering the viewport, uv from 0 to 1.
const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv); }
)";

// Roberts cross over the depth-normals texture: an edge where the normals or the depths of
// diagonal neighbours differ.
const char* const kEdgeFragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec2 u_texel;
uniform float u_distance;
uniform vec2 u_sensitivity;
uniform vec4 u_edgeColor;
out vec4 o_color;
float DecodeDepth(vec2 enc) { return dot(enc, vec2(1.0, 1.0 / 255.0)); }
float Same(vec4 a, vec4 b) {
    vec2 dn = abs(a.xy - b.xy) * u_sensitivity.y;
    float sameNormal = (dn.x + dn.y) < 0.1 ? 1.0 : 0.0;
    float da = DecodeDepth(a.zw), db = DecodeDepth(b.zw);
    float sameDepth = abs(da - db) * u_sensitivity.x < 0.09 * da ? 1.0 : 0.0;
    return sameNormal * sameDepth;
}
void main() {
    vec2 d = u_texel * u_distance;
    vec4 s1 = texture(u_tex, v_uv + d);
    vec4 s2 = texture(u_tex, v_uv - d);
    vec4 s3 = texture(u_tex, v_uv + vec2(-d.x, d.y));
    vec4 s4 = texture(u_tex, v_uv + vec2(d.x, -d.y));
    float edge = 1.0 - Same(s1, s2) * Same(s3, s4);
    o_color = vec4(u_edgeColor.rgb, u_edgeColor.a * edge);
}
)";

// Takes pixels counted from the top-left with y down and turns them into clip space, where y
// points up. On an 800 by 600 screen (200, 150) becomes (200 / 800 * 2 - 1, 1 - 150 / 600 * 2) =
// (-0.5, 0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// There is no untextured path: a shape in plain vertex colour needs a texture that samples as
// white.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

}  // namespace engine::gl
