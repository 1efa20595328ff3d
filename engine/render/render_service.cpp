/*
 * Draws each frame: goes through the enabled cameras in depth order, gathers what each one sees
 * into a sorted queue and a list of shadow casters, and passes both to the GL renderer. Cameras,
 * lights and renderers are registered as handles, which are tested for null and for being enabled
 * when used. BuildQueue must run before BuildShadowCasters for the same camera, because it fills
 * the list of culled renderers that the latter searches. Submitted UI is drawn after the last
 * camera and then dropped. Without GL the camera callbacks still run, but nothing is drawn.
 */
#include "engine/render/render_service.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/edge_detect_effect.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/skybox.h"

namespace engine {
namespace {

// A second registration is ignored and the order of joining is kept. That order counts: mainCamera
// and mainLight take the first object that fits.
template <class T>
void AddUnique(std::vector<Handle<T>>& list, T* obj) {
    Handle<T> h(obj);
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

// Erasing keeps the order of the others; an object that is not in the list is ignored.
template <class T>
void Remove(std::vector<Handle<T>>& list, T* obj) {
    Handle<T> h(obj);
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}

// Six planes of a view-projection matrix, in the space the matrix maps from (world space here).
// They are not normalised, which is fine for Intersects: distance and radius scale by the same
// factor, so the sign of their sum holds.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm indexes as m[column][row], so each of these gathers one row. A point is inside when
        // -w <= x <= w, that is when its dot products with r3 + r0 and r3 - r0 are both at least
        // 0; y and z work the same way.
        glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    // `radius` is the reach of the box along the plane normal. For the plane x >= 0, a box centred
    // at x = -2 with half-size 1 gives -2 + 1 = -1 and is outside; with half-size 3 it gives 1 and
    // stays. A box near a corner may pass though it is out of view, which costs only a needless
    // draw.
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            float dist = glm::dot(n, b.center) + p.w;
            float radius = glm::dot(glm::abs(n), b.extents);
            if (dist + radius < 0) return false;
        }
        return true;
    }
};

// Opaque, depth-writing draws that share mesh, sub-mesh, material, texture and culling get the
// place of the first of them, so sorting brings them together. Order among opaque draws does
// not change the picture, except across draws that blend or leave depth alone: those keep
// their place and no draw is moved past one (each starts a new generation of groups).
void AssignBatches(std::vector<QueuedDraw>& queue) {
    using Key = std::tuple<const Mesh*, int, const Material*, const Texture*, bool, int>;
    std::map<Key, int> first;
    int generation = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        QueuedDraw& q = queue[i];
        // Opaque draws A, B, A get batches 0, 1, 0. With a blending draw in between, A, blend, A
        // get 0, 1, 2, because the generation in the key has changed.
        q.batch = int(i);
        // Transparent draws are sorted by depth, not by batch, so they need no group and start no
        // new generation.
        if (q.state.transparentQueue()) continue;
        if (q.state.blends() || !q.state.zwrite) {
            ++generation;
            continue;
        }
        Key k{q.item.mesh.get(), q.item.subMesh,  q.item.material,
              q.texture.get(),   q.item.cullBack, generation};
        // emplace leaves an existing entry alone and returns it, so the group keeps the index of
        // its first draw.
        q.batch = first.emplace(k, int(i)).first->second;
    }
}

}  // namespace

RenderService::RenderService(Engine& e) : engine_(e) {
    // The callback holds `this`, so the destructor has to remove the system again.
    systemId_ = e.AddSystem(Phase::Render, FrameSlot::kSceneRender, [this] { RenderFrame(); });
}

RenderService::~RenderService() {
    DetachWindow();
    engine_.RemoveSystem(systemId_);
}

RenderService& RenderService::Get() {
    return Engine::Get().Service<RenderService>();
}

// Takes pixels, while a window is sized in points. At 2 pixels per point a width of 1920 asks for
// 960 points. The screen size is then read back from the window, since it may not get exactly what
// was asked.
void RenderService::SetResolution(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Warn("screen: resolution {}x{} refused", width, height);
        return;
    }
    if (window_) {
        glm::ivec2 pts = window_->size(), px = window_->drawableSize();
        float scale = pts.x > 0 ? float(px.x) / float(pts.x) : 1.0f;
        window_->SetSize(int(float(width) / scale + 0.5f), int(float(height) / scale + 0.5f));
        screen_ = window_->drawableSize();
    } else {
        screen_ = {width, height};
    }
}

// The old window is detached first, so its renderer is destroyed with its own context current.
// When no renderer can be created, window_ stays null and the service goes on without drawing.
bool RenderService::AttachWindow(Window& w) {
    DetachWindow();
    w.MakeCurrent();
    gl_ = GlRenderer::Create(w.isGles());
    if (!gl_) {
        Log::Error("render: no usable GL on this window; running without drawing");
        return false;
    }
    window_ = &w;
    w.SetListener(this);
    screen_ = w.drawableSize();
    // dpi_ keeps its former value when SDL cannot tell the display or its density.
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(w.sdlWindow());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi_ = ddpi;
    return true;
}

// The window's context must be current while the GL renderer is destroyed, so MakeCurrent comes
// before ReleaseGl. Without a window this does nothing.
void RenderService::DetachWindow() {
    if (!window_) return;
    window_->MakeCurrent();
    ReleaseGl();
    window_->SetListener(nullptr);
    window_ = nullptr;
}

void RenderService::ReleaseGl() {
    gl_.reset();
}

void RenderService::OnDrawableResized(glm::ivec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

// Unlike DetachWindow, makes no call on the window. With window_ null a later DetachWindow returns
// at once, and drawing resumes only after another AttachWindow.
void RenderService::OnContextLost() {
    ReleaseGl();
    window_ = nullptr;
}

void RenderService::AddRenderer(Renderer* r) {
    AddUnique(renderers_, r);
}
void RenderService::RemoveRenderer(Renderer* r) {
    Remove(renderers_, r);
}
void RenderService::AddCamera(Camera* c) {
    AddUnique(cameras_, c);
}
void RenderService::RemoveCamera(Camera* c) {
    Remove(cameras_, c);
}
void RenderService::AddLight(Light* l) {
    AddUnique(lights_, l);
}
void RenderService::RemoveLight(Light* l) {
    Remove(lights_, l);
}

// An enabled camera tagged MainCamera wins wherever it stands in the list; otherwise the first
// enabled one is used, or null when there is none.
Camera* RenderService::mainCamera() const {
    Camera* first = nullptr;
    for (auto& h : cameras_) {
        Camera* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// The stable sort keeps cameras of equal depth in the order they registered.
std::vector<Camera*> RenderService::camerasByDepth() const {
    std::vector<Camera*> out;
    for (auto& h : cameras_)
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderService::SubmitUi(UiDrawList list) {
    ui_.push_back(std::move(list));
}

// Reuses an idle texture only when width, height and depth bits all match. inUse stays set until
// ReleaseTemporary, so the same texture is not handed out twice and RenderFrame does not free it.
RenderTexturePtr RenderService::GetTemporary(int w, int h, int depthBits) {
    for (auto& t : temps_)
        if (!t.inUse && t.rt->width() == w && t.rt->height() == h &&
            t.rt->depthBits() == depthBits) {
            t.inUse = true;
            t.idleFrames = 0;
            return t.rt;
        }
    auto rt = std::make_shared<RenderTexture>(w, h, depthBits);
    rt->name = "temporary";
    temps_.push_back({rt, true, 0});
    return rt;
}

// Only marks the texture as idle, which makes it available to the next matching request. A null
// argument is ignored without a warning.
void RenderService::ReleaseTemporary(const RenderTexturePtr& rt) {
    for (auto& t : temps_)
        if (t.rt == rt) {
            t.inUse = false;
            t.idleFrames = 0;
            return;
        }
    if (rt) Log::Warn("render: released a render texture that is not a temporary one");
}

void RenderService::Blit(const TexturePtr& src, const RenderTexturePtr& dst) {
    if (!gl_ || !src) return;
    if (window_) window_->MakeCurrent();
    gl_->Blit(src, dst.get(), screen_, stats_);
}

std::vector<uint8_t> RenderService::ReadPixels(const RenderTexturePtr& src, glm::ivec4 rect) {
    if (!gl_) return {};
    if (window_) window_->MakeCurrent();
    return gl_->ReadPixels(src.get(), rect, screen_);
}

// Fills in the state and texture of `q` but not q.item: callers move the item in afterwards, since
// it is still read here. False means the item must be dropped. The item's own texture goes before
// the one its material names.
bool RenderService::Resolve(DrawItem& item, QueuedDraw& q) {
    // Renderers of other layers may hand over incomplete items: skip, never crash.
    if (!item.mesh || !item.material) return false;
    q.state = ResolveMaterialState(*item.material);
    // insert().second is true only the first time, so each unknown shader name is logged once and
    // not every frame.
    if (!q.state.knownShader && warned_.insert("shader:" + item.material->shader).second)
        Log::Warn("render: unknown shader '{}' (material '{}'); drawn as \"Standard\"",
                  item.material->shader, item.material->name);
    if (item.texture) {
        q.texture = item.texture;
    } else if (!item.material->mainTexture.empty()) {
        const std::string& path = item.material->mainTexture;
        // A path that failed once is not loaded again in later frames; q.texture just stays null.
        if (!warned_.count("texture:" + path)) {
            q.texture = Resources::Load<Texture>(path);
            if (!q.texture) {
                warned_.insert("texture:" + path);
                Log::Warn("render: texture '{}' of material '{}' is missing; drawn white", path,
                          item.material->name);
            }
        }
    }
    return true;
}

// The first enabled light in order of registration. On null, RenderCamera falls back to a fixed
// direction and white light, without shadows.
Light* RenderService::mainLight() const {
    for (auto& h : lights_)
        if (Light* l = h.Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

namespace {

// A draw that goes into a shadow map: opaque, solid (an alpha-tested cut-out would throw the
// shadow of its whole quad) and not opted out.
bool CastsShadow(const QueuedDraw& q) {
    return q.item.castShadows && !q.state.transparentQueue() && !q.state.alphaTest &&
           q.state.shader != ShaderKind::SkyboxGradient;
}

Bounds DrawBounds(const DrawItem& item) {
    return item.mesh->bounds().Transformed(item.model);
}

}  // namespace

// Fits a box in the light's direction around what the camera sees, then collects the draws that
// can throw a shadow into it. They come from two places: the camera's own queue, and the renderers
// BuildQueue culled. The caller reads box.valid to learn whether there are shadows to draw.
std::vector<QueuedDraw> RenderService::BuildShadowCasters(Camera& cam,
                                                          const std::vector<QueuedDraw>& queue,
                                                          const Light& light, ShadowBox& box) {
    box = {};
    std::vector<QueuedDraw> casters;
    if (light.shadows == LightShadows::None || shadowMapSize < 1) return casters;
    // What the camera draws, cut to the part of its view that shadows reach.
    Camera::Lens lens = cam.SafeLens();
    glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // With a near plane of 0.3 and a far plane of 1000, a shadowDistance of 50 stays 50; with a
    // far plane of 20 it becomes 20. The small addition keeps the slice from having no depth.
    float reach = std::clamp(shadowDistance, lens.nearPlane + 1e-3f, lens.farPlane);
    Bounds slice;
    for (glm::vec3 c : ViewSliceCorners(glm::inverse(viewProj), lens.nearPlane, lens.farPlane,
                                        lens.nearPlane, reach))
        slice.Encapsulate(c);
    Bounds seen;
    for (const QueuedDraw& q : queue) {
        if (q.state.transparentQueue() || q.state.shader == ShaderKind::SkyboxGradient) continue;
        Bounds b = DrawBounds(q.item);
        if (b.empty()) continue;
        // The overlap of two boxes. An x range of 0..10 against a slice of 4..20 leaves 4..10; a
        // range of 0..3 gives 4 > 3 and is skipped. Cutting this way keeps one huge ground mesh
        // from stretching the shadow box over its full size.
        glm::vec3 mn = glm::max(b.min(), slice.min()), mx = glm::min(b.max(), slice.max());
        if (glm::all(glm::lessThanEqual(mn, mx))) seen.Encapsulate(Bounds::FromMinMax(mn, mx));
    }
    glm::vec3 forward = light.transform()->forward();
    box = FitShadowBox(forward, seen, shadowMapSize);
    if (!box.valid) return casters;
    for (const QueuedDraw& q : queue)
        if (CastsShadow(q) && IncludeCaster(box, DrawBounds(q.item))) casters.push_back(q);
    // Out of the camera's view, but perhaps between the light and what it sees.
    DrawContext ctx;
    ctx.camera = &cam;
    ctx.cameraPosition = cam.transform()->position();
    ctx.cameraRotation = glm::normalize(cam.transform()->rotation());
    ctx.cameraForward = ctx.cameraRotation * glm::vec3(0, 0, 1);
    ctx.orthographic = cam.orthographic;
    scratch_.clear();
    // The renderer's bounds are tested first, which saves collecting draws that cannot matter.
    // Each draw is tested again below with its own mesh bounds.
    for (Renderer* r : culled_)
        if (r->castShadows && IncludeCaster(box, r->worldBounds())) r->CollectDraws(ctx, scratch_);
    for (DrawItem& item : scratch_) {
        QueuedDraw q;
        if (!Resolve(item, q)) continue;
        q.item = std::move(item);
        if (CastsShadow(q) && IncludeCaster(box, DrawBounds(q.item)))
            casters.push_back(std::move(q));
    }
    // Comes after the last IncludeCaster call, when casters from both sources have been offered to
    // the box.
    FinishShadowBox(box);
    // Only the mesh matters in a depth map: one instanced call per mesh and sub-mesh.
    std::stable_sort(casters.begin(), casters.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
        return std::tie(a.item.mesh, a.item.subMesh) < std::tie(b.item.mesh, b.item.subMesh);
    });
    return casters;
}

// Collects, resolves and sorts the draws of one camera. It also refills culled_ for
// BuildShadowCasters and shares scratch_ with it, so the items are moved out before this returns.
std::vector<QueuedDraw> RenderService::BuildQueue(Camera& cam) {
    std::vector<QueuedDraw> queue;
    Transform* ct = cam.transform();
    DrawContext ctx;
    ctx.camera = &cam;
    ctx.cameraPosition = ct->position();
    ctx.cameraRotation = glm::normalize(ct->rotation());
    ctx.cameraForward = ctx.cameraRotation * glm::vec3(0, 0, 1);
    ctx.orthographic = cam.orthographic;
    glm::mat4 view = cam.worldToCameraMatrix();
    Frustum frustum(cam.projectionMatrix() * view);

    scratch_.clear();
    culled_.clear();
    // Renderers may not join or leave while drawing, but be safe against it: walk a copy.
    auto renderers = renderers_;
    for (auto& h : renderers) {
        Renderer* r = h.Get();
        if (!r || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        // Bit n of the mask stands for layer n: a mask of binary 101 shows layers 0 and 2.
        if (((cam.cullingMask >> layer) & 1u) == 0) continue;
        Bounds b = r->worldBounds();
        // Empty bounds mean the extent is unknown, so such a renderer is drawn without a frustum
        // test.
        if (!b.empty() && !frustum.Intersects(b)) {
            ++stats_.culled;
            culled_.push_back(r);
            continue;
        }
        r->CollectDraws(ctx, scratch_);
    }
    queue.reserve(scratch_.size());
    for (DrawItem& item : scratch_) {
        QueuedDraw q;
        if (!Resolve(item, q)) continue;
        // Both values read the item, so they are worked out before it is moved into `q`.
        glm::vec3 centre = item.mesh->bounds().empty() ? glm::vec3(0) : item.mesh->bounds().center;
        q.viewDepth = (view * (item.model * glm::vec4(centre, 1))).z;
        q.item = std::move(item);
        queue.push_back(std::move(q));
    }
    // Batches are positions in the order of collection, so they have to be assigned before the
    // sort changes it.
    AssignBatches(queue);
    // Compares queue, then sortingOrder, then depth for transparent draws or batch for the others.
    // A transparent draw at view depth 10 comes before one at 2, so the nearer blends over the
    // farther. Equal draws keep the order of collection.
    std::stable_sort(queue.begin(), queue.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
        if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
        if (a.item.sortingOrder != b.item.sortingOrder)
            return a.item.sortingOrder < b.item.sortingOrder;
        if (a.state.transparentQueue()) return a.viewDepth > b.viewDepth;  // back to front
        return a.batch < b.batch;
    });
    return queue;
}

void RenderService::RenderCamera(Camera& cam) {
    cam.RunPreRender();
    // The pre-render callbacks may have disabled the camera; it is then neither counted nor drawn,
    // and its post-render callbacks do not run.
    if (!cam.isActiveAndEnabled()) return;
    ++stats_.cameras;
    if (gl_) {
        std::vector<QueuedDraw> queue = BuildQueue(cam);
        ViewSetup v;
        v.target = cam.targetTexture.get();
        v.viewport = cam.pixelRect();
        v.clear = cam.clearFlags;
        v.clearColor = cam.clearColor;
        v.view = cam.worldToCameraMatrix();
        v.proj = cam.projectionMatrix();
        v.farPlane = cam.SafeLens().farPlane;
        glm::vec3 lightForward = EulerToQuat({50, -30, 0}) * glm::vec3(0, 0, 1);
        glm::vec3 lightColor(1.0f);
        Light* light = mainLight();
        if (light) {
            lightForward = light->transform()->forward();
            lightColor = glm::vec3(light->color) * light->intensity;
        }
        // The shader side gets the direction towards the light, the reverse of the way the light
        // faces.
        v.lightDir = -glm::normalize(lightForward);
        v.lightColor = lightColor;
        v.ambient = glm::vec3(ambientLight);
        std::vector<QueuedDraw> casters;
        ShadowBox box;
        if (light) casters = BuildShadowCasters(cam, queue, *light, box);
        if (box.valid) {
            // Points at the local vector, which must therefore live until DrawView returns.
            v.shadow.casters = &casters;
            v.shadow.viewProj = box.viewProj;
            v.shadow.mode = light->shadows == LightShadows::Soft ? 2 : 1;
            v.shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
            // The depth bias is given in world units and divided by the box depth: 0.05 over a
            // range of 50 becomes 0.001. The lower limit avoids a division by zero. The normal
            // bias counts texels, so it is multiplied by the world size of one.
            float depthRange = std::max(box.max.z - box.min.z, 1e-3f);
            v.shadow.normalOffset = std::max(light->shadowNormalBias, 0.0f) * box.worldPerTexel.x;
            v.shadow.depthBias = std::max(light->shadowBias, 0.0f) / depthRange;
            v.shadow.mapSize = shadowMapSize;
        }
        if (cam.clearFlags == CameraClearFlags::Skybox) {
            auto* sky = cam.gameObject()->GetComponent<Skybox>();
            // With no Skybox, a disabled one or one without material, v.sky keeps its defaults.
            const Material* m = sky && sky->isActiveAndEnabled() ? sky->material.get() : nullptr;
            if (m) {
                v.sky.on = true;
                v.sky.top = glm::vec3(m->GetColor("_TopColor"));
                v.sky.horizon = glm::vec3(m->GetColor("_HorizonColor"));
                v.sky.bottom = glm::vec3(m->GetColor("_BottomColor"));
                v.sky.exponent = m->HasProperty("_Exponent") ? m->GetFloat("_Exponent") : 1.0f;
                v.sky.invViewProj = glm::inverse(v.proj * v.view);
                v.sky.orthographic = cam.orthographic;
            }
        }
        v.depthNormals = (cam.depthTextureMode & int(DepthTextureMode::DepthNormals)) != 0;
        if (auto* fx = cam.gameObject()->GetComponent<EdgeDetectEffect>();
            fx && fx->isActiveAndEnabled())
            v.edges = fx;
        gl_->DrawView(v, queue, stats_);
    }
    cam.RunPostRender();
}

void RenderService::RenderFrame() {
    stats_ = {};
    if (gl_ && window_) window_->MakeCurrent();
    // Handles rather than pointers, because callbacks of one camera may destroy or disable a later
    // one; each is tested again just before it is drawn.
    std::vector<Handle<Camera>> order;
    bool screenCleared = false;  // by the first camera that draws to the whole screen
    for (Camera* c : camerasByDepth()) {
        bool clears = c->clearFlags == CameraClearFlags::SolidColor ||
                      c->clearFlags == CameraClearFlags::Skybox;
        // order.empty() holds only for the first camera, so a later one that clears the whole
        // screen does not count. The first must also have no target texture and cover the full
        // rectangle.
        if (order.empty() && !c->targetTexture && clears && c->rect == glm::vec4(0, 0, 1, 1))
            screenCleared = true;
        order.emplace_back(c);
    }
    // Otherwise the screen starts black, not with whatever the last frame left.
    if (gl_) gl_->BeginFrame(screen_, !screenCleared);
    for (auto& h : order)
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled()) RenderCamera(*c);
    if (gl_) gl_->DrawUi(ui_, screen_, stats_);
    // Cleared even without GL, or the submitted lists would pile up from frame to frame.
    ui_.clear();
    if (gl_) gl_->EndFrame();
    // Temporaries not asked for again within a second or so are freed.
    for (auto& t : temps_)
        if (!t.inUse) ++t.idleFrames;
    // The count restarts at each release and grows once per frame, so an idle texture goes on its
    // 121st frame. One still in use is kept however old it is.
    std::erase_if(temps_, [](const Temp& t) { return !t.inUse && t.idleFrames > 120; });
}

}  // namespace engine
