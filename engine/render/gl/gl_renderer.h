#pragma once
// The GL side of the render service: GPU copies of meshes and textures (uploaded again when
// their version changes, freed when their owner is gone), render targets, and the passes.
// Exists only while a context is current; every call expects it to be.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/edge_detect_effect.h"
#include "engine/render/render_service.h"

namespace engine {

// The first light's shadow map for one view: what goes into it and how receivers read it.
struct ShadowSetup {
    const std::vector<QueuedDraw>* casters = nullptr;  // null: no shadows
    glm::mat4 viewProj{1.0f};
    int mode = 0;  // 1 hard, 2 soft
    float strength = 1.0f;
    float normalOffset = 0.0f;  // world units along the receiver's normal
    float depthBias = 0.0f;     // in the map's depth, 0..1
    int mapSize = 2048;
};

// A vertical gradient behind everything the view draws.
struct SkySetup {
    bool on = false;
    glm::vec3 top{0.5f, 0.7f, 1.0f}, horizon{0.9f}, bottom{0.5f};
    float exponent = 1.0f;
    glm::mat4 invViewProj{1.0f};
    bool orthographic = false;
};

struct ViewSetup {
    RenderTexture* target = nullptr;  // null = the screen
    glm::ivec4 viewport{0};
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    Color clearColor{0, 0, 0, 1};
    glm::mat4 view{1.0f}, proj{1.0f};
    float farPlane = 1000;
    glm::vec3 lightDir{0, 1, 0};  // towards the light
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.4f};
    bool depthNormals = false;
    const EdgeDetectEffect* edges = nullptr;
    ShadowSetup shadow;
    SkySetup sky;
};

class GlRenderer {
  public:
    // Transparent meshes up to this size may be merged with their neighbours into one draw.
    static constexpr size_t kMergeMaxVertices = 1024;
    // Runs of shadow casters of one mesh up to this many vertices in all are merged into one
    // draw with the other small runs.
    static constexpr size_t kShadowMergeMaxVertices = 4096;

    // Null plus a log line when the context cannot run our shaders.
    static std::unique_ptr<GlRenderer> Create(bool gles);
    ~GlRenderer();

    void BeginFrame(glm::ivec2 screen, bool clearScreen);
    void DrawView(const ViewSetup& view, const std::vector<QueuedDraw>& draws, RenderStats& stats);
    void DrawUi(const std::vector<UiDrawList>& lists, glm::ivec2 screen, RenderStats& stats);
    void Blit(const TexturePtr& src, RenderTexture* dst, glm::ivec2 screen, RenderStats& stats);
    std::vector<uint8_t> ReadPixels(RenderTexture* src, glm::ivec4 rect, glm::ivec2 screen);
    void EndFrame();
    bool gles() const { return gles_; }

  private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per sub-mesh
        int lastFrame = 0;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> owner;
        uint64_t version = 0;
        GLuint id = 0;
        int w = 0, h = 0;
        int lastFrame = 0;
    };
    struct TargetEntry {
        std::weak_ptr<const Texture> owner;
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0, depthBits = 0;
        int lastFrame = 0;
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj, view, texST, color, tex, lit, lightDir, lightColor, ambient, cutoff,
            premultiply, far, shadowMatrix, shadowMode, shadowMap, shadowStrength, shadowBias,
            shadowTexel, receive;
    };
    struct GpuVertex {
        float pos[3];
        float normal[3];
        float uv[2];
        uint8_t color[4];
    };
    // One draw's matrices as the vertex shader reads them per instance.
    struct Instance {
        float model[16];
        float normal[9];
    };

    GlRenderer() = default;
    bool Init(bool gles);
    MeshEntry* UseMesh(const std::shared_ptr<const Mesh>& mesh);
    GLuint UseTexture(const TexturePtr& tex);
    TargetEntry* UseTarget(RenderTexture* rt);
    void ClearDepth();
    void BindTarget(RenderTexture* rt, glm::ivec4 viewport);
    void Upload(TextureEntry& e, Texture& t);
    void SetBlend(bool on, GLenum src, GLenum dst);
    void SetDepth(bool test, bool write);
    void SetCull(bool cull);
    void SetFrontFace(bool mirrored);
    void DrawList(const ViewSetup& view, const std::vector<QueuedDraw>& draws, bool depthNormals,
                  RenderStats& stats);
    void DrawEdges(const ViewSetup& view, RenderStats& stats);
    void DrawSky(const ViewSetup& view, RenderStats& stats);
    // Renders the casters' depth into the shadow map (made or resized on demand); false when
    // the map cannot be had, and the view then draws without shadows.
    bool DrawShadowMap(const ShadowSetup& shadow, RenderStats& stats);
    // Uploads every draw's matrices (normals in view space for the depth-normals pass) plus an
    // identity at the end, for merged draws that are already in world space.
    void UploadInstances(const std::vector<QueuedDraw>& draws, const glm::mat4* normalView);
    // Points the bound mesh's per-instance attributes at draw `firstDraw`'s matrices.
    void BindInstances(size_t firstDraw);
    // The vertex attributes of `vao` over `vbo` (and the per-instance ones), left bound.
    static void SetVertexLayout(GLuint vao, GLuint vbo);
    static void AppendVertices(const Mesh& mesh, const glm::mat4& model, const glm::mat3& normal,
                               std::vector<GpuVertex>& out);
    // Streams draws [first, end) baked into world space as one mesh; false when it cannot.
    bool UploadMerged(const std::vector<QueuedDraw>& draws, size_t first, size_t end,
                      uint32_t& indexCount);
    bool UploadMerged(const std::vector<const QueuedDraw*>& draws, uint32_t& indexCount);
    static constexpr int kModelAttribute = 4;         // a mat4: four locations
    static constexpr int kNormalMatrixAttribute = 8;  // a mat3: three locations
    void Purge();

    bool gles_ = false;
    int frame_ = 0;
    MeshProgram mesh_, depthNormals_;
    GLuint blit_ = 0, edge_ = 0, ui_ = 0, sky_ = 0, shadowProg_ = 0;
    GLint skyInvViewProj_ = -1, skyOrtho_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1,
          skyExponent_ = -1, shadowViewProj_ = -1;
    // The shadow map and its framebuffer; a 1x1 stand-in is bound when a view has no shadows,
    // since a shadow sampler must always see a depth texture that compares.
    GLuint shadowFbo_ = 0, shadowTex_ = 0, noShadowTex_ = 0;
    int shadowSize_ = 0;
    GLint blitTex_ = -1, edgeTex_ = -1, edgeTexel_ = -1, edgeDistance_ = -1, edgeSens_ = -1,
          edgeColor_ = -1, uiScreen_ = -1, uiTex_ = -1;
    GLuint emptyVao_ = 0, uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint instanceVbo_ = 0;
    std::vector<Instance> instances_;
    // The streamed mesh of merged small transparent draws.
    GLuint mergeVao_ = 0, mergeVbo_ = 0, mergeIbo_ = 0;
    std::vector<GpuVertex> mergeVertices_;
    std::vector<uint32_t> mergeIndices_;
    std::vector<const QueuedDraw*> mergeList_, shadowSingles_;
    GLuint white_ = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const RenderTexture*, TargetEntry> targets_;
    // The depth-normals target of the current view (viewport-sized, reused).
    std::shared_ptr<RenderTexture> dnTarget_;
    std::shared_ptr<RenderTexture> resolve_;
    // Cached GL state.
    int blendOn_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, mirrored_ = -1;
    GLenum blendSrc_ = 0, blendDst_ = 0;
};

}  // namespace engine
