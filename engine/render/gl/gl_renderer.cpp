/*
 * Draws camera views, UI lists and full-screen copies with OpenGL, packing neighbouring queued
 * draws into one call where their state allows. A frame runs from BeginFrame, which makes the
 * state setters start afresh, to EndFrame. DrawView fills the shadow map, then the depth-normals
 * texture, then the target, since later passes sample what earlier ones wrote. DrawList and
 * DrawShadowMap each put the matrices of their whole list into one instance buffer, which the next
 * list overwrites. Depth, culling, winding and blending go through the Set functions; changing
 * them directly would leave the cached values wrong.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/gl/gl_program.h"

namespace engine {
namespace {

GLenum Factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Stores the location of names[i] in *locs[i]. A uniform the program does not use gives -1, which
// glUniform calls ignore, so one table serves both mesh programs though the depth-normals one has
// no lighting.
void MeshUniforms(GLuint prog, GLint* locs[], const char* const names[], int n) {
    for (int i = 0; i < n; ++i) *locs[i] = glGetUniformLocation(prog, names[i]);
}

// The bound depth texture compares (hardware filtered: four texels blended per tap) and
// answers "lit" outside its edges.
void SetShadowSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the compare mode on, a sampler2DShadow returns the outcome of the test, not the depth:
    // 1 where the point's depth is at most the stored one, 0 where something nearer to the light
    // was stored.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(gles)) return nullptr;
    return r;
}

bool GlRenderer::Init(bool gles) {
    gles_ = gles;
    using namespace gl;
    mesh_.id = BuildProgram("mesh", kMeshVertex, kMeshFragment, gles);
    depthNormals_.id = BuildProgram("depth-normals", kMeshVertex, kDepthNormalsFragment, gles);
    blit_ = BuildProgram("blit", kFullscreenVertex, kBlitFragment, gles);
    edge_ = BuildProgram("edge", kFullscreenVertex, kEdgeFragment, gles);
    ui_ = BuildProgram("ui", kUiVertex, kUiFragment, gles);
    sky_ = BuildProgram("sky", kFullscreenVertex, kSkyFragment, gles);
    shadowProg_ = BuildProgram("shadow", kShadowVertex, kShadowFragment, gles);
    if (!mesh_.id || !depthNormals_.id || !blit_ || !edge_ || !ui_ || !sky_ || !shadowProg_) {
        Log::Error("render: shaders unavailable on this context; drawing nothing");
        for (GLuint p : {mesh_.id, depthNormals_.id, blit_, edge_, ui_, sky_, shadowProg_})
            if (p) glDeleteProgram(p);
        // Create drops this object next, and its destructor deletes every program that is not 0;
        // the zeros keep it from deleting these a second time.
        mesh_.id = depthNormals_.id = blit_ = edge_ = ui_ = sky_ = shadowProg_ = 0;
        return false;
    }
    // Entry i here belongs to entry i of locs below, and the 19 passed on is the length of both. A
    // new uniform has to go in the same place in each and be counted.
    const char* const names[] = {
        "u_viewProj",     "u_view",        "u_texST",       "u_color",
        "u_tex",          "u_lit",         "u_lightDir",    "u_lightColor",
        "u_ambient",      "u_cutoff",      "u_premultiply", "u_far",
        "u_shadowMatrix", "u_shadowMode",  "u_shadowMap",   "u_shadowStrength",
        "u_shadowBias",   "u_shadowTexel", "u_receive"};
    for (MeshProgram* p : {&mesh_, &depthNormals_}) {
        GLint* locs[] = {&p->viewProj,     &p->view,        &p->texST,       &p->color,
                         &p->tex,          &p->lit,         &p->lightDir,    &p->lightColor,
                         &p->ambient,      &p->cutoff,      &p->premultiply, &p->far,
                         &p->shadowMatrix, &p->shadowMode,  &p->shadowMap,   &p->shadowStrength,
                         &p->shadowBias,   &p->shadowTexel, &p->receive};
        MeshUniforms(p->id, locs, names, 19);
    }
    skyInvViewProj_ = glGetUniformLocation(sky_, "u_invViewProj");
    skyOrtho_ = glGetUniformLocation(sky_, "u_ortho");
    skyTop_ = glGetUniformLocation(sky_, "u_top");
    skyHorizon_ = glGetUniformLocation(sky_, "u_horizon");
    skyBottom_ = glGetUniformLocation(sky_, "u_bottom");
    skyExponent_ = glGetUniformLocation(sky_, "u_exponent");
    shadowViewProj_ = glGetUniformLocation(shadowProg_, "u_viewProj");
    // Everything lit in the open: a depth of 1 compares as "not shadowed" for any point.
    const uint32_t far = 0xffffffffu;
    glGenTextures(1, &noShadowTex_);
    glBindTexture(GL_TEXTURE_2D, noShadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, &far);
    SetShadowSampling();
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &mergeVao_);
    glGenBuffers(1, &mergeVbo_);
    glGenBuffers(1, &mergeIbo_);
    SetVertexLayout(mergeVao_, mergeVbo_);
    // The element buffer binding is recorded in the bound vertex array, so this relies on
    // SetVertexLayout leaving mergeVao_ bound. Binding mergeVao_ later brings mergeIbo_ with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergeIbo_);
    glBindVertexArray(0);
    blitTex_ = glGetUniformLocation(blit_, "u_tex");
    edgeTex_ = glGetUniformLocation(edge_, "u_tex");
    edgeTexel_ = glGetUniformLocation(edge_, "u_texel");
    edgeDistance_ = glGetUniformLocation(edge_, "u_distance");
    edgeSens_ = glGetUniformLocation(edge_, "u_sensitivity");
    edgeColor_ = glGetUniformLocation(edge_, "u_edgeColor");
    uiScreen_ = glGetUniformLocation(ui_, "u_screen");
    uiTex_ = glGetUniformLocation(ui_, "u_tex");

    // Core profiles refuse to draw without a vertex array, even when the shader makes its vertices
    // from gl_VertexID; the full-screen passes bind this one.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          (void*)offsetof(UiVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          (void*)offsetof(UiVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Bound for materials that use no texture: sampling 1.0 leaves material and vertex colour as
    // they are, and the shader needs no second path.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are taken as packed without padding. With GL's default of 4, a one-byte texture 5
    // texels wide would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    return true;
}

// Deletes the GL objects by name, so the context that made them must still be current.
GlRenderer::~GlRenderer() {
    for (auto& [k, e] : meshes_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
    for (auto& [k, e] : targets_) {
        glDeleteFramebuffers(1, &e.fbo);
        glDeleteTextures(1, &e.color);
        if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    }
    for (GLuint p : {mesh_.id, depthNormals_.id, blit_, edge_, ui_, sky_, shadowProg_})
        if (p) glDeleteProgram(p);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (noShadowTex_) glDeleteTextures(1, &noShadowTex_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &mergeVao_);
    glDeleteBuffers(1, &mergeVbo_);
    glDeleteBuffers(1, &mergeIbo_);
    glDeleteTextures(1, &white_);
}

void GlRenderer::BeginFrame(glm::ivec2 screen, bool clearScreen) {
    ++frame_;
    // State may have been touched outside (screenshots, other code): forget the cache.
    blendOn_ = depthTest_ = depthWrite_ = cull_ = mirrored_ = -1;
    // glClear obeys the scissor box, so one left on would clear only a part of the screen.
    glDisable(GL_SCISSOR_TEST);
    if (clearScreen) {
        BindTarget(nullptr, {0, 0, screen.x, screen.y});
        // glClear also obeys the depth mask: with writing off, the depth buffer would keep its old
        // values.
        SetDepth(true, true);
        glClearColor(0, 0, 0, 1);
        ClearDepth();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Logs the first error and drains the rest, since GL may hold several flags and a leftover one
// would be blamed on the next frame.
void GlRenderer::EndFrame() {
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warn("render: GL error 0x{:x} during the frame", unsigned(err));
    while (glGetError() != GL_NO_ERROR) {
    }
    if (frame_ % 60 == 0) Purge();
}

void GlRenderer::ClearDepth() {
    // glClearDepthf is not in desktop GL 3.3.
    if (gles_) {
        glClearDepthf(1.0f);
    } else {
        glClearDepth(1.0);
    }
}

// A null rt means the screen, and so does a target that UseTarget cannot provide. The viewport is
// set each time because GL keeps it apart from the framebuffer binding.
void GlRenderer::BindTarget(RenderTexture* rt, glm::ivec4 vp) {
    if (rt) {
        TargetEntry* e = UseTarget(rt);
        glBindFramebuffer(GL_FRAMEBUFFER, e ? e->fbo : 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(vp.x, vp.y, vp.z, vp.w);
}

void GlRenderer::SetBlend(bool on, GLenum src, GLenum dst) {
    if (int(on) != blendOn_) {
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blendOn_ = on;
    }
    if (on && (src != blendSrc_ || dst != blendDst_)) {
        glBlendFunc(src, dst);
        blendSrc_ = src;
        blendDst_ = dst;
    }
}

// In GL, turning the depth test off also stops depth writes, whatever the mask says, so a pass
// that must write depth has to ask for both.
void GlRenderer::SetDepth(bool test, bool write) {
    if (int(test) != depthTest_) {
        test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        depthTest_ = test;
    }
    if (int(write) != depthWrite_) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite_ = write;
    }
}

void GlRenderer::SetFrontFace(bool mirrored) {
    // A mirroring matrix (negative scale) turns the winding around.
    if (int(mirrored) != mirrored_) {
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        mirrored_ = mirrored;
    }
}

void GlRenderer::SetCull(bool cull) {
    if (int(cull) != cull_) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        cull_ = cull;
    }
}

namespace {

// The determinant of the upper 3x3 changes sign with each flipped axis: scale (-1, 1, 1) gives -1
// and is mirrored, while (-1, -1, 1) gives 1, a plain half turn. A flattened matrix gives 0 and
// counts as not mirrored.
bool Mirrored(const glm::mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0;
}

// Draws that can share one instanced call: everything but the matrix is the same.
bool SameCall(const QueuedDraw& a, const QueuedDraw& b) {
    // Meshes and materials are compared by pointer, not by content. Culling, shadow receiving and
    // winding are set once per call, so draws that differ in them cannot share it.
    return a.item.mesh == b.item.mesh && a.item.subMesh == b.item.subMesh &&
           a.item.material == b.item.material && a.texture == b.texture &&
           a.item.cullBack == b.item.cullBack && a.item.receiveShadows == b.item.receiveShadows &&
           Mirrored(a.item.model) == Mirrored(b.item.model);
}

// Small transparent draws of one material and texture, such as world texts and labels, that
// follow each other in the back-to-front order: merged into one mesh in the same order, they
// blend exactly as separate draws would.
bool Mergeable(const QueuedDraw& a, const QueuedDraw& b) {
    // Queue and size are tested for b alone, as DrawList has tested them for a. Mesh and submesh
    // may differ, because UploadMerged copies each draw's own triangles.
    return b.state.transparentQueue() && a.item.material == b.item.material &&
           a.item.receiveShadows == b.item.receiveShadows && a.texture == b.texture &&
           a.item.cullBack == b.item.cullBack && Mirrored(a.item.model) == Mirrored(b.item.model) &&
           b.item.mesh->vertices().size() <= GlRenderer::kMergeMaxVertices;
}

}  // namespace

bool GlRenderer::UploadMerged(const std::vector<QueuedDraw>& draws, size_t first, size_t end,
                              uint32_t& indexCount) {
    mergeList_.clear();
    for (size_t k = first; k < end; ++k) mergeList_.push_back(&draws[k]);
    return UploadMerged(mergeList_, indexCount);
}

// Copies the triangles of all the draws into one mesh with their matrices already applied, so the
// caller must draw it with the identity instance. On success mergeVao_ is left bound; false means
// no indices came out and nothing was uploaded.
bool GlRenderer::UploadMerged(const std::vector<const QueuedDraw*>& draws, uint32_t& indexCount) {
    mergeVertices_.clear();
    mergeIndices_.clear();
    for (const QueuedDraw* d : draws) {
        const DrawItem& item = d->item;
        const Mesh& mesh = *item.mesh;
        if (item.subMesh < 0 || item.subMesh >= mesh.subMeshCount()) continue;
        // Indices count from the start of the merged array: if the first mesh has 4 vertices,
        // index 2 of the second becomes 4 + 2 = 6. For this to hold, AppendVertices has to add
        // exactly one vertex per mesh vertex, in order.
        const uint32_t base = uint32_t(mergeVertices_.size());
        const uint32_t count = uint32_t(mesh.vertices().size());
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
        AppendVertices(mesh, item.model, nm, mergeVertices_);
        // An index past the mesh's own vertices becomes base, the mesh's first vertex, instead of
        // picking one from the next draw.
        for (uint32_t i : mesh.GetTriangles(item.subMesh))
            mergeIndices_.push_back(base + (i < count ? i : 0));
    }
    indexCount = uint32_t(mergeIndices_.size());
    if (indexCount == 0) return false;
    glBindVertexArray(mergeVao_);
    glBindBuffer(GL_ARRAY_BUFFER, mergeVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mergeVertices_.size() * sizeof(GpuVertex)),
                 mergeVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mergeIndices_.size() * sizeof(uint32_t)),
                 mergeIndices_.data(), GL_STREAM_DRAW);
    return true;
}

// Walks the list once in its given order, gathering neighbours into one call: draws equal but for
// their matrix become instances, and small transparent draws with different meshes are merged.
// Draws that could share a call but are not adjacent stay apart, since reordering would break
// back-to-front blending. With depthNormals set it fills the outline texture and skips the
// transparent queue.
void GlRenderer::DrawList(const ViewSetup& view, const std::vector<QueuedDraw>& draws,
                          bool depthNormals, RenderStats& stats) {
    const MeshProgram& p = depthNormals ? depthNormals_ : mesh_;
    // Every draw's matrices, uploaded once for the list; each call points at its run of them.
    UploadInstances(draws, depthNormals ? &view.view : nullptr);
    // UploadInstances puts an identity entry after the draws' own: with 10 draws they are entries
    // 0 to 9 and it is entry 10.
    const size_t identity = draws.size();
    glUseProgram(p.id);
    const ShadowSetup& sh = view.shadow;
    // DrawView nulls casters when the shadow map could not be drawn, so shadows stay off in that
    // case too.
    const bool shadows = !depthNormals && sh.casters && sh.mode > 0;
    glUniform1i(p.shadowMode, shadows ? sh.mode : 0);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(sh.viewProj));
    glUniform2f(p.shadowBias, sh.normalOffset, sh.depthBias);
    glUniform1f(p.shadowStrength, sh.strength);
    const float texel = 1.0f / float(std::max(sh.mapSize, 1));
    glUniform2f(p.shadowTexel, texel, texel);
    glUniform1i(p.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    // A shadow sampler needs a depth texture behind it even when the mode is 0, so the one-texel
    // map stands in. It sits on unit 1; unit 0 is made active again below because the
    // glBindTexture of each draw goes to the active unit.
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : noShadowTex_);
    glm::mat4 viewProj = view.proj * view.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(view.lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(view.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(view.ambient));
    glUniform1f(p.far, view.farPlane);
    glUniform1i(p.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = 0; i < draws.size();) {
        const QueuedDraw& d = draws[i];
        size_t end = i + 1;
        while (end < draws.size() && SameCall(d, draws[end])) ++end;
        const MaterialState& s = d.state;
        bool merged = false;
        // Merging is tried only where instancing found no partner. The first draw's size is tested
        // here because Mergeable looks only at the size of the other one.
        if (end == i + 1 && !depthNormals && s.transparentQueue() &&
            d.item.mesh->vertices().size() <= kMergeMaxVertices)
            while (end < draws.size() && Mergeable(d, draws[end])) {
                ++end;
                merged = true;
            }
        const size_t firstDraw = i, n = end - i;
        // i moves on before any of the continues below; otherwise a skipped run would be met again
        // for ever.
        i = end;
        if (depthNormals && s.transparentQueue()) continue;
        GLuint vao = 0;
        uint32_t first = 0, count = 0;
        if (merged) {
            if (!UploadMerged(draws, firstDraw, end, count)) continue;
            vao = mergeVao_;
        } else {
            MeshEntry* m = UseMesh(d.item.mesh);
            if (!m || d.item.subMesh < 0 || size_t(d.item.subMesh) >= m->ranges.size()) continue;
            std::tie(first, count) = m->ranges[size_t(d.item.subMesh)];
            vao = m->vao;
        }
        if (count == 0) continue;
        if (depthNormals) {
            // This texture holds encoded numbers, which blending would mix into wrong normals and
            // depths.
            SetBlend(false, GL_ONE, GL_ZERO);
            SetDepth(true, true);
        } else {
            SetBlend(s.blends(), Factor(s.src), Factor(s.dst));
            SetDepth(true, s.zwrite);
        }
        SetCull(d.item.cullBack);
        SetFrontFace(Mirrored(d.item.model));
        const Material& mat = *d.item.material;
        glm::vec4 st =
            mat.HasProperty("_MainTex_ST") ? mat.GetColor("_MainTex_ST") : glm::vec4(1, 1, 0, 0);
        glUniform4fv(p.texST, 1, glm::value_ptr(st));
        glm::vec4 color = mat.color();
        glUniform4fv(p.color, 1, glm::value_ptr(color));
        glUniform1i(p.lit, s.lit ? 1 : 0);
        glUniform1i(p.receive, d.item.receiveShadows ? 1 : 0);
        // The shader discards alpha below the cutoff; -1 turns that off, as an alpha of 0 or more
        // is never below it.
        glUniform1f(p.cutoff, s.alphaTest ? s.cutoff : -1.0f);
        glUniform1i(p.premultiply, s.premultiply ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, s.usesTexture ? UseTexture(d.texture) : white_);
        glBindVertexArray(vao);
        // Merged vertices have their matrices applied already, hence the identity entry. This has
        // to come after glBindVertexArray, since attribute pointers are stored in the bound array.
        BindInstances(merged ? identity : firstDraw);
        const GLsizei instances = merged ? 1 : GLsizei(n);
        // With an element buffer bound, the pointer is a byte offset: a range that starts at index
        // 36 begins at byte 36 * 4 = 144.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                                (void*)(uintptr_t(first) * sizeof(uint32_t)), instances);
        ++stats.drawCalls;
        // Counts the calls saved: 5 draws in one call add 4, a lone draw adds 0.
        stats.instanced += int(n) - 1;
        stats.triangles += int(count / 3) * instances;
    }
    glBindVertexArray(0);
}

// Replaces the shared instance buffer with one entry per draw, in list order, plus the identity at
// the end, so the calls of one list must be issued before the next upload. With normalView the
// normals come out in view space, as the depth-normals texture stores them; without it they are in
// world space, where they are compared with the light's direction.
void GlRenderer::UploadInstances(const std::vector<QueuedDraw>& draws,
                                 const glm::mat4* normalView) {
    instances_.resize(draws.size() + 1);
    const size_t identity = draws.size();
    std::memcpy(instances_[identity].model, glm::value_ptr(glm::mat4(1.0f)),
                sizeof(Instance::model));
    std::memcpy(instances_[identity].normal, glm::value_ptr(glm::mat3(1.0f)),
                sizeof(Instance::normal));
    for (size_t i = 0; i < draws.size(); ++i) {
        const glm::mat4& model = draws[i].item.model;
        glm::mat3 nm = normalView ? glm::mat3(*normalView * model) : glm::mat3(model);
        // The inverse transpose keeps normals at right angles to a stretched surface: scale (2, 1,
        // 1) multiplies a normal's x by 0.5. The shaders bring the length back to 1.
        nm = glm::transpose(glm::inverse(nm));
        std::memcpy(instances_[i].model, glm::value_ptr(model), sizeof(Instance::model));
        std::memcpy(instances_[i].normal, glm::value_ptr(nm), sizeof(Instance::normal));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Draws the casters' depth as the light sees it; on false, DrawView goes on without shadows. The
// texture is kept between calls and rebuilt when the clamped size changes.
bool GlRenderer::DrawShadowMap(const ShadowSetup& sh, RenderStats& stats) {
    const int size = std::clamp(sh.mapSize, 16, 8192);
    if (size != shadowSize_) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        SetShadowSampling();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so drawing and reading colour are switched
        // off; desktop GL 3.3 would otherwise call it incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warn("render: no {}x{} shadow map on this context; drawing without shadows", size,
                      size);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // No clamped size equals -1, so the next call builds the map again instead of using
            // this one.
            shadowSize_ = -1;
            return false;
        }
        shadowSize_ = size;
    }
    if (shadowSize_ != size) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    SetDepth(true, true);
    ClearDepth();
    glClear(GL_DEPTH_BUFFER_BIT);
    const std::vector<QueuedDraw>& draws = *sh.casters;
    if (!draws.empty()) {
        UploadInstances(draws, nullptr);
        SetBlend(false, GL_ONE, GL_ZERO);
        // Both faces, so open shapes (planes, blades) shade too; the slope-scaled offset keeps
        // lit faces from shading themselves.
        SetCull(false);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadowProg_);
        glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(sh.viewProj));
        // Small runs (a sword part, a skinned limb, a wall of its own size, a row of tiles) go
        // into one streamed mesh baked in world space: a single call for all of them. Only big
        // runs, such as the balls, are worth an instanced call of their own.
        std::vector<const QueuedDraw*>& singles = shadowSingles_;
        singles.clear();
        for (size_t i = 0; i < draws.size();) {
            const DrawItem& item = draws[i].item;
            size_t end = i + 1;
            // Material and texture are not compared, as only depth is written, so runs can be
            // longer here than in DrawList.
            while (end < draws.size() && draws[end].item.mesh == item.mesh &&
                   draws[end].item.subMesh == item.subMesh)
                ++end;
            const size_t first = i;
            i = end;
            // The whole run is measured, not one mesh: 10 draws of a 24-vertex box count as 240.
            if ((end - first) * item.mesh->vertices().size() <= kShadowMergeMaxVertices) {
                for (size_t k = first; k < end; ++k) singles.push_back(&draws[k]);
                continue;
            }
            MeshEntry* m = UseMesh(item.mesh);
            if (!m || item.subMesh < 0 || size_t(item.subMesh) >= m->ranges.size()) continue;
            auto [firstIndex, count] = m->ranges[size_t(item.subMesh)];
            if (count == 0) continue;
            glBindVertexArray(m->vao);
            BindInstances(first);
            const GLsizei n = GLsizei(end - first);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                                    (void*)(uintptr_t(firstIndex) * sizeof(uint32_t)), n);
            ++stats.drawCalls;
            stats.instanced += int(n) - 1;
            stats.triangles += int(count / 3) * int(n);
        }
        uint32_t count = 0;
        if (!singles.empty() && UploadMerged(singles, count)) {
            BindInstances(draws.size());  // the identity: merged vertices are in world space
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr, 1);
            ++stats.drawCalls;
            stats.instanced += int(singles.size()) - 1;
            stats.triangles += int(count / 3);
        }
        // Left on, the offset would shift the depth of the colour pass too.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }
    return true;
}

// Has to run after the clear and before DrawList: it neither tests nor writes depth, so it covers
// the whole viewport, and geometry drawn later goes over it.
void GlRenderer::DrawSky(const ViewSetup& view, RenderStats& stats) {
    const SkySetup& s = view.sky;
    SetDepth(false, false);
    SetCull(false);
    SetBlend(false, GL_ONE, GL_ZERO);
    glUseProgram(sky_);
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(s.invViewProj));
    glUniform1i(skyOrtho_, s.orthographic ? 1 : 0);
    glUniform3fv(skyTop_, 1, glm::value_ptr(s.top));
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(s.horizon));
    glUniform3fv(skyBottom_, 1, glm::value_ptr(s.bottom));
    glUniform1f(skyExponent_, s.exponent);
    glBindVertexArray(emptyVao_);
    // Three vertices without any buffer: kFullscreenVertex makes the corners (-1, -1), (3, -1) and
    // (-1, 3) from gl_VertexID, a triangle that covers the whole square from -1 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

// Points the matrix attributes of the bound vertex array at the entry of draw firstDraw, so
// instance 0 reads that one and instance 1 the next. The buffer is bound anew because UploadMerged
// leaves its own bound.
void GlRenderer::BindInstances(size_t firstDraw) {
    // Without a base-instance call on GL 3.3 / GLES 3.0 the run's start goes in the offsets.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const uintptr_t base = firstDraw * sizeof(Instance);
    // A mat4 attribute is fed as four vec4 columns in consecutive locations; column 2 starts 4 * 4
    // * 2 = 32 bytes into model.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(kModelAttribute + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(base + offsetof(Instance, model) + sizeof(float) * 4 * c));
    // The mat3 is tightly packed, so its columns are 12 bytes apart, not 16.
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(GLuint(kNormalMatrixAttribute + c), 3, GL_FLOAT, GL_FALSE,
                              sizeof(Instance),
                              (void*)(base + offsetof(Instance, normal) + sizeof(float) * 3 * c));
}

void GlRenderer::DrawView(const ViewSetup& in, const std::vector<QueuedDraw>& draws,
                          RenderStats& stats) {
    // A copy, so that a failed shadow map can switch shadows off for the passes that follow.
    ViewSetup view = in;
    if (view.shadow.casters && view.shadow.mode > 0 && !DrawShadowMap(view.shadow, stats))
        view.shadow.casters = nullptr;
    glm::ivec4 vp = view.viewport;
    if (view.depthNormals) {
        // Made anew when the viewport's size changes, so that one texel stands for one pixel. It
        // is filled from (0, 0) even when the viewport lies elsewhere on the target.
        if (!dnTarget_ || dnTarget_->width() != vp.z || dnTarget_->height() != vp.w)
            dnTarget_ = std::make_shared<RenderTexture>(vp.z, vp.w, 16);
        BindTarget(dnTarget_.get(), {0, 0, vp.z, vp.w});
        SetDepth(true, true);
        // Where nothing is drawn, 0.5 in the first two channels decodes to a normal with no x or
        // y, and the two ones decode to a depth of 1 + 1/255, beyond the 0.9999 that geometry is
        // clamped to. Shapes can therefore be told from the empty background.
        glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
        ClearDepth();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawList(view, draws, true, stats);
    }
    // The passes above may have left their own framebuffer and viewport bound.
    BindTarget(view.target, vp);
    if (view.clear != CameraClearFlags::Nothing) {
        // Clear only this camera's part of the target.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport, so it is the scissor that spares other cameras' parts of
        // the target.
        glScissor(vp.x, vp.y, vp.z, vp.w);
        SetDepth(true, true);
        // Depth is cleared in every mode but Nothing, colour only for SolidColor and Skybox; under
        // Skybox the clear colour is what shows when view.sky.on is false.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (view.clear == CameraClearFlags::SolidColor || view.clear == CameraClearFlags::Skybox) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b,
                         view.clearColor.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        ClearDepth();
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    if (view.clear == CameraClearFlags::Skybox && view.sky.on) DrawSky(view, stats);
    DrawList(view, draws, false, stats);
    // Comes last so that the lines lie over the finished image. DrawEdges dereferences view.edges
    // and samples the texture filled above, so it needs both conditions.
    if (view.depthNormals && view.edges) DrawEdges(view, stats);
}

void GlRenderer::DrawEdges(const ViewSetup& view, RenderStats& stats) {
    const EdgeDetectEffect& fx = *view.edges;
    SetDepth(false, false);
    SetCull(false);
    // The edge shader writes alpha 0 where there is no edge, so blending leaves those pixels as
    // they were.
    SetBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(edge_);
    glUniform1i(edgeTex_, 0);
    // One texel of dnTarget_, which has the viewport's size: at 800 by 600, a sampleDistance of 1
    // steps 1/800 across and 1/600 up.
    glUniform2f(edgeTexel_, 1.0f / float(view.viewport.z), 1.0f / float(view.viewport.w));
    glUniform1f(edgeDistance_, fx.sampleDistance);
    glUniform2f(edgeSens_, fx.sensitivityDepth, fx.sensitivityNormals);
    glUniform4fv(edgeColor_, 1, glm::value_ptr(fx.edgeColor));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, UseTexture(dnTarget_));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

// Draws over the screen in list and command order with no depth test, so later commands cover
// earlier ones.
void GlRenderer::DrawUi(const std::vector<UiDrawList>& lists, glm::ivec2 screen,
                        RenderStats& stats) {
    if (lists.empty()) return;
    BindTarget(nullptr, {0, 0, screen.x, screen.y});
    SetDepth(false, false);
    SetCull(false);
    SetBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_);
    glUniform2f(uiScreen_, float(screen.x), float(screen.y));
    glUniform1i(uiTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    for (const UiDrawList& l : lists) {
        if (l.vertices.empty() || l.indices.empty()) continue;
        // An index past the vertices would have the GPU read outside the buffer, so the whole list
        // is dropped.
        bool ok = std::all_of(l.indices.begin(), l.indices.end(),
                              [&](uint32_t i) { return i < l.vertices.size(); });
        if (!ok) {
            Log::Warn("render: UI list with an index past its {} vertices; skipped",
                      l.vertices.size());
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(l.vertices.size() * sizeof(UiVertex)),
                     l.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(l.indices.size() * sizeof(uint32_t)),
                     l.indices.data(), GL_STREAM_DRAW);
        for (const UiDrawCmd& c : l.cmds) {
            // The sum is made in 64 bits: in 32, a firstIndex of 4294967295 and a count of 3 would
            // wrap to 2 and pass.
            if (c.indexCount == 0 || uint64_t(c.firstIndex) + c.indexCount > l.indices.size())
                continue;
            // A negative width means no clipping; a width of 0 clips everything away.
            if (c.clipRect.z >= 0) {
                glEnable(GL_SCISSOR_TEST);
                // Clip rectangles count y down from the top, glScissor up from the bottom: on a
                // screen 600 high, y 100 and height 50 give 600 - (100 + 50) = 450.
                glScissor(c.clipRect.x, screen.y - (c.clipRect.y + c.clipRect.w),
                          std::max(c.clipRect.z, 0), std::max(c.clipRect.w, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, UseTexture(c.texture));
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                           (void*)(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += int(c.indexCount / 3);
        }
    }
    // Left on, the last clip box would also cut later clears and full-screen passes.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Stretches src over the whole of dst, or of the screen when dst is null, replacing colour and
// alpha. src must not be the texture behind dst, as GL leaves sampling a texture while drawing
// into it undefined.
void GlRenderer::Blit(const TexturePtr& src, RenderTexture* dst, glm::ivec2 screen,
                      RenderStats& stats) {
    glm::ivec4 vp =
        dst ? glm::ivec4(0, 0, dst->width(), dst->height()) : glm::ivec4(0, 0, screen.x, screen.y);
    GLuint tex = UseTexture(src);
    BindTarget(dst, vp);
    SetDepth(false, false);
    SetCull(false);
    SetBlend(false, GL_ONE, GL_ZERO);
    glUseProgram(blit_);
    glUniform1i(blitTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

// Returns the rectangle r (x, y, width, height from the bottom-left) as RGBA bytes, bottom row
// first. One that is empty or not wholly inside the source gives an empty vector.
std::vector<uint8_t> GlRenderer::ReadPixels(RenderTexture* src, glm::ivec4 r, glm::ivec2 screen) {
    glm::ivec2 size = src ? src->size() : screen;
    if (r.z <= 0 || r.w <= 0 || r.x < 0 || r.y < 0 || r.x + r.z > size.x || r.y + r.w > size.y)
        return {};
    GLuint readFbo = 0;
    if (src) {
        TargetEntry* e = UseTarget(src);
        if (!e) return {};
        readFbo = e->fbo;
    } else {
        // The screen may be multisampled; resolve it first (GLES cannot read it directly).
        if (!resolve_ || resolve_->size() != size)
            resolve_ = std::make_shared<RenderTexture>(size.x, size.y, 0);
        TargetEntry* e = UseTarget(resolve_.get());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, e->fbo);
        // Both boxes have the same size, which GL demands when it resolves a multisampled buffer.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        readFbo = e->fbo;
    }
    // Widening the first factor makes the whole product a size_t, so it is not computed in int; 10
    // by 5 pixels take 200 bytes.
    std::vector<uint8_t> out(size_t(r.z) * r.w * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    glReadPixels(r.x, r.y, r.z, r.w, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Leaves the screen bound for both reading and drawing, so whatever draws next must bind its
    // own target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

}  // namespace engine
