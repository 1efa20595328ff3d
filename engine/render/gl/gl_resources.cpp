// GPU copies of meshes, textures and render targets, made on first use, uploaded again when
// the CPU side's version changes, freed once their owner is gone.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {
namespace {

// Rounds to the nearest byte by adding 0.5 before the cast truncates: 0.5 gives 127.5 + 0.5 = 128,
// and 1.0 gives 255.5, cut to 255. The clamp comes first because a colour outside 0..1 would
// otherwise leave the range of a byte.
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Each glVertexAttribPointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so
// vbo has to be bound before the first of them. The pointer arguments are byte offsets into that
// buffer, and the stride is one whole GpuVertex.
void GlRenderer::SetVertexLayout(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          (void*)offsetof(GpuVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          (void*)offsetof(GpuVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          (void*)offsetof(GpuVertex, uv));
    glEnableVertexAttribArray(3);
    // GL_TRUE makes the shader see bytes 0..255 as 0..1, which undoes the scaling of ToByte.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          (void*)offsetof(GpuVertex, color));
    // The per-instance matrices; DrawList points them at its instance buffer.
    for (int a = kModelAttribute; a < kNormalMatrixAttribute + 3; ++a) {
        // Runs over locations 4 to 10: four columns of the model matrix, then three of the normal
        // matrix. A divisor of 1 moves them on once per instance instead of once per vertex.
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribDivisor(GLuint(a), 1);
    }
}

// Adds to the end of out and keeps what is there, so several meshes can be gathered in one array.
// The position count decides how many vertices are written; where another array is shorter, the
// vertex gets normal (0, 0, -1), uv (0, 0) or white. Normals are not normalised again after the
// matrix.
void GlRenderer::AppendVertices(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normal,
                                std::vector<GpuVertex>& out) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    const size_t base = out.size();
    out.resize(base + v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        GpuVertex& g = out[base + i];
        glm::vec3 p = glm::vec3(model * glm::vec4(v[i], 1.0f));
        std::memcpy(g.pos, &p.x, sizeof(g.pos));
        glm::vec3 nn = normal * (i < n.size() ? n[i] : glm::vec3(0, 0, -1));
        std::memcpy(g.normal, &nn.x, sizeof(g.normal));
        glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
        g.uv[0] = t.x;
        g.uv[1] = t.y;
        glm::vec4 col = i < c.size() ? c[i] : glm::vec4(1);
        for (int k = 0; k < 4; ++k) g.color[k] = ToByte(col[k]);
    }
}

// Drops the entries whose weak owner has expired. The raw pointer keys may dangle by then, so they
// are not dereferenced here. erase returns the next iterator, which is why only the other branch
// advances. The GL names go first, since the entry holds the only record of them.
void GlRenderer::Purge() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds or makes the GPU copy and brings it up to date with the mesh's version. mesh must not be
// null. The returned pointer leads into meshes_: it survives the adding of other entries, but not
// the erasing of its own, as in Purge.
GlRenderer::MeshEntry* GlRenderer::UseMesh(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.owner.lock() != mesh) {
        // A new mesh at the address of a freed one.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        MeshEntry e;
        e.owner = mesh;
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        SetVertexLayout(e.vao, e.vbo);
        // The index buffer binding is stored in the vertex array object, so it is made while e.vao
        // is still bound. Unbinding the vertex array next keeps later index buffer bindings from
        // changing this one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBindVertexArray(0);
        it = meshes_.emplace(mesh.get(), std::move(e)).first;
    }
    MeshEntry& e = it->second;
    e.lastFrame = frame_;
    if (e.version != mesh->version()) {
        const auto& v = mesh->vertices();
        std::vector<GpuVertex> data;
        data.reserve(v.size());
        AppendVertices(*mesh, glm::mat4(1.0f), glm::mat3(1.0f), data);
        std::vector<uint32_t> idx;
        idx.reserve(mesh->indexCount());
        e.ranges.clear();
        // All sub-meshes share one index buffer, one after the other. Sub-meshes of 6 and 3
        // indices give the ranges (0, 6) and (6, 3).
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& t = mesh->GetTriangles(s);
            e.ranges.emplace_back(uint32_t(idx.size()), uint32_t(t.size()));
            // Guard against arrays changed after the triangles were checked.
            for (uint32_t k : t) idx.push_back(k < v.size() ? k : 0);
        }
        // The first upload is hinted as static; a mesh that comes back with another version has
        // shown that it changes, so it gets the dynamic hint.
        GLenum usage = e.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
        // Binding the vertex array brings back its index buffer, so the GL_ELEMENT_ARRAY_BUFFER
        // upload below lands in e.ibo. GL_ARRAY_BUFFER is not part of that state and has to be
        // bound by hand.
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(GpuVertex)), data.data(),
                     usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                     usage);
        glBindVertexArray(0);
        e.version = mesh->version();
    }
    return &e;
}

// Copies the dirty rectangle (x, y, width, height, counted from the top row), or the whole image,
// into e.id. The texture stays bound on the active unit.
void GlRenderer::Upload(TextureEntry& e, Texture& t) {
    glBindTexture(GL_TEXTURE_2D, e.id);
    const auto& px = t.pixels();
    glm::ivec4 dirty = t.TakeDirtyRect();
    // A new entry has size 0x0, so the first upload of a non-empty image is a full one and
    // allocates the storage that later partial uploads write into.
    bool full = e.w != t.width() || e.h != t.height() || dirty.z <= 0 ||
                px.size() != size_t(t.width()) * t.height() * 4;
    int w = t.width(), h = t.height();
    if (full) dirty = {0, 0, w, h};
    // Flip rows: the image is stored top row first, GL wants the bottom row first.
    std::vector<uint8_t> block(size_t(dirty.z) * dirty.w * 4);
    // With no CPU pixels the block stays zero-filled, and the texture becomes transparent black.
    if (!px.empty())
        for (int row = 0; row < dirty.w; ++row) {
            // For y = 2 and height 3, block rows 0, 1, 2 take image rows 4, 3, 2.
            int srcRow = dirty.y + dirty.w - 1 - row;
            std::memcpy(&block[size_t(row) * dirty.z * 4], &px[(size_t(srcRow) * w + dirty.x) * 4],
                        size_t(dirty.z) * 4);
        }
    if (full) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    } else {
        // The rectangle's bottom edge becomes its first GL row: in an image 8 rows high, y = 2 and
        // height 3 give 8 - 5 = 3.
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, h - (dirty.y + dirty.w), dirty.z, dirty.w,
                        GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    }
    bool mips = t.mipmaps;
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min =
        mips ? (mag == GL_NEAREST ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are derived from level 0, so even a partial upload has to build them
    // again.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    e.w = w;
    e.h = h;
    e.version = t.version();
}

// Gives the GL name to sample from: white_ for null, the colour attachment for a render texture,
// else the cached copy. A cache hit binds nothing, so the caller has to bind the result itself.
GLuint GlRenderer::UseTexture(const TexturePtr& tex) {
    if (!tex) return white_;
    if (tex->isRenderTexture()) {
        auto* e = UseTarget(static_cast<RenderTexture*>(tex.get()));
        return e ? e->color : white_;
    }
    auto it = textures_.find(tex.get());
    // A freed owner locks to null, which differs from tex, so a stale entry at a reused address is
    // dropped.
    if (it != textures_.end() && it->second.owner.lock() != tex) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        TextureEntry e;
        e.owner = tex;
        glGenTextures(1, &e.id);
        it = textures_.emplace(tex.get(), e).first;
    }
    TextureEntry& e = it->second;
    e.lastFrame = frame_;
    if (e.version != tex->version()) Upload(e, *tex);
    return e.id;
}

// Null comes back only for a null rt. A change of size or depth bits, or an expired owner,
// rebuilds the target and loses its contents. Building leaves framebuffer 0 bound, so the caller
// binds the target afterwards.
GlRenderer::TargetEntry* GlRenderer::UseTarget(RenderTexture* rt) {
    if (!rt) return nullptr;
    auto it = targets_.find(rt);
    if (it == targets_.end() || it->second.owner.expired() || it->second.w != rt->width() ||
        it->second.h != rt->height() || it->second.depthBits != rt->depthBits()) {
        if (it != targets_.end()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            targets_.erase(it);
        }
        TargetEntry e;
        // Empty for a target not made by make_shared: then it is rebuilt on every use.
        e.owner = rt->weak_from_this();
        e.w = rt->width();
        e.h = rt->height();
        e.depthBits = rt->depthBits();
        glGenTextures(1, &e.color);
        glBindTexture(GL_TEXTURE_2D, e.color);
        // The null pointer allocates storage with undefined contents, which need a clear or a full
        // draw before they are read.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.w, e.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        GLint filter = rt->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        // GL's default minifying filter expects mip levels; this texture has just one, so it could
        // not be sampled without this setting.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &e.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.color, 0);
        // Zero means no depth buffer, 24 gives 24 bits, and every other value gets 16.
        if (e.depthBits) {
            glGenRenderbuffers(1, &e.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  e.depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  e.w, e.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      e.depth);
        }
        // An incomplete target is logged but still stored and returned, so the message appears
        // once per build and not on every use.
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("render: {}x{} render target incomplete (0x{:x})", e.w, e.h,
                       unsigned(status));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        it = targets_.emplace(rt, e).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

}  // namespace engine
