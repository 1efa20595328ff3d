#pragma once
// The per-engine renderer: knows the cameras, renderers and lights that are enabled, draws
// every camera in Phase::Render (lower depth first), then the UI lists submitted this frame.
// Without a window (headless) it skips GL entirely: cameras still run their hooks, answer
// conversions with the logical screen size, and draw queues can still be built and inspected.
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/material.h"
#include "engine/render/draw_item.h"
#include "engine/render/material_state.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window.h"

namespace engine {

class Camera;
class Renderer;
class Light;
class GlRenderer;

// One draw as the renderer will issue it, in order.
struct QueuedDraw {
    DrawItem item;
    MaterialState state;
    TexturePtr texture;   // null = white
    float viewDepth = 0;  // distance along the camera's view axis
    // Opaque draws with the same mesh, sub-mesh, material and texture share a number (the
    // first one's place), so they sit side by side and go out as one instanced call.
    int batch = 0;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // every GL draw, UI and post effects included
    int instanced = 0;  // draws that went out inside another draw's call (instanced or merged)
    int triangles = 0;
    int culled = 0;
};

class RenderService final : public Service, public WindowListener {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    explicit RenderService(Engine& e);
    ~RenderService() override;
    static RenderService& Get();

    // Screen.
    glm::ivec2 screenSize() const { return screen_; }
    float dpi() const { return dpi_; }
    void SetResolution(int width, int height);

    // Window and GL context (the host attaches one; none means headless).
    bool AttachWindow(Window& w);
    void DetachWindow();
    bool hasContext() const { return gl_ != nullptr; }
    Window* window() const { return window_; }

    // Scene registries, kept by the components' OnEnable / OnDisable.
    void AddRenderer(Renderer* r);
    void RemoveRenderer(Renderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    Camera* mainCamera() const;
    std::vector<Camera*> camerasByDepth() const;
    size_t rendererCount() const { return renderers_.size(); }

    // Lighting for "Standard".
    Color ambientLight{0.38f, 0.40f, 0.45f, 1.0f};
    // Shadows reach this far along a camera's view axis; the map is this many texels square.
    float shadowDistance = 35.0f;
    int shadowMapSize = 1024;

    // UI lists are drawn in submission order after the cameras of this frame, then dropped.
    void SubmitUi(UiDrawList list);

    // Temporary targets (pooled per size); the caller gives each back with ReleaseTemporary.
    RenderTexturePtr GetTemporary(int w, int h, int depthBits);
    void ReleaseTemporary(const RenderTexturePtr& rt);
    // Copies `src` over the whole of `dst` (null = the screen). Headless: does nothing.
    void Blit(const TexturePtr& src, const RenderTexturePtr& dst);
    // RGBA pixels of a block (x, y, w, h; bottom-left origin like screen points) of the screen
    // (null) or of a render texture, bottom row first, so pixel (x, y) of the block is at
    // index (y * w + x) * 4. Empty when headless or out of range. Reads what was drawn so far
    // (during a frame) or the last frame (before SwapBuffers).
    std::vector<uint8_t> ReadPixels(const RenderTexturePtr& src, glm::ivec4 rect);

    // The draws of one camera in the order they will be issued (culling and sorting included).
    std::vector<QueuedDraw> BuildQueue(Camera& cam);
    // The shadow casters of `light` for a camera whose draws are `queue` (as BuildQueue made
    // them, just before), grouped by mesh, and the box of the shadow map around them. Empty
    // with an invalid box when the light has no shadows or the camera sees nothing to shade.
    std::vector<QueuedDraw> BuildShadowCasters(Camera& cam, const std::vector<QueuedDraw>& queue,
                                               const Light& light, ShadowBox& box);
    // The first enabled light (null when the scene has none).
    Light* mainLight() const;

    // The frame's render (the Phase::Render system); public for hosts that render by hand.
    void RenderFrame();
    const RenderStats& lastFrameStats() const { return stats_; }

    // WindowListener.
    void OnDrawableResized(glm::ivec2 pixels) override;
    void OnContextLost() override;

  private:
    void ReleaseGl();
    void RenderCamera(Camera& cam);
    // The item as the queue holds it: material state and texture resolved (false: skipped).
    bool Resolve(DrawItem& item, QueuedDraw& out);

    Engine& engine_;
    int systemId_ = 0;
    glm::ivec2 screen_{kDefaultWidth, kDefaultHeight};
    float dpi_ = 96.0f;
    Window* window_ = nullptr;
    std::unique_ptr<GlRenderer> gl_;
    std::vector<Handle<Renderer>> renderers_;
    std::vector<Handle<Camera>> cameras_;
    std::vector<Handle<Light>> lights_;
    std::vector<UiDrawList> ui_;
    struct Temp {
        RenderTexturePtr rt;
        bool inUse;
        int idleFrames;
    };
    std::vector<Temp> temps_;
    std::vector<DrawItem> scratch_;
    // Renderers the last BuildQueue culled; valid until the end of that camera's draw.
    std::vector<Renderer*> culled_;
    RenderStats stats_;
    std::set<std::string> warned_;
};

}  // namespace engine
