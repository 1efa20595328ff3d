/*
 * Teaches the component registry how to fill render components from JSON, and tells the resource
 * system how to load materials, textures and meshes. Plain members are bound by name with Field;
 * what needs more than one value copied goes through a Custom callback, which calls the helpers
 * above InstallRender. Those helpers leave a setting alone when its key is absent, and report a
 * fault through the FieldContext while returning false. Inline meshes pass through a cache held as
 * an engine service, so equal descriptions end up as one Mesh. Bone references can't be resolved
 * while reading, so they are queued as fixups on the context.
 */
#include "engine/render/install_render.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/edge_detect_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/skybox.h"

namespace engine {
namespace {

// Inline mesh descriptions already read: the same description gives the same mesh, as one
// resource path does, so objects that repeat a shape share it and draw in one instanced call.
class InlineMeshes final : public Service {
  public:
    explicit InlineMeshes(Engine&) {}
    // Looks the description up by its dumped text, so sharing needs equal text: a size written 1
    // and one written 1.0 give two meshes. Since the result may be shared, changing it through its
    // setters shows on the other objects that use it.
    MeshPtr Read(const Json& j, FieldContext& ctx) {
        std::string key = j.dump();
        // Makes an empty entry on first sight. The reference stays valid while the mesh is built,
        // because adding to a std::map doesn't move its other entries.
        std::weak_ptr<Mesh>& slot = byText_[key];
        // Fails to lock when the last user has let go of the mesh, and then the mesh is built
        // again below.
        if (MeshPtr m = slot.lock()) return m;
        // A context of its own, so that a fault recorded earlier in ctx isn't taken for a fault in
        // this mesh.
        FieldContext local;
        local.file = ctx.file;
        MeshPtr m = MeshFromJson(j, "", local);
        // A description with a fault is read (and logged) afresh each time, never shared.
        if (!local.ok) {
            // Hands the fault up to the caller; whatever mesh was built is still returned.
            ctx.ok = false;
            // Ends the life of the entry that slot refers to, so slot must not be touched after
            // this.
            byText_.erase(key);
        } else if (m) {
            slot = m;
        }
        return m;
    }

  private:
    // Weak pointers, so the cache doesn't keep a mesh alive: the components that show it own it.
    std::map<std::string, std::weak_ptr<Mesh>> byText_;
};

// "mesh": a resource path or an inline description.
bool ReadMesh(const Json& j, MeshPtr& out, FieldContext& ctx) {
    // An explicit null is a valid value that removes the mesh, unlike a missing key, which callers
    // check for beforehand.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_string()) {
        // Overwrites out even when loading fails, so a bad path leaves the caller with no mesh
        // rather than its former one.
        out = Resources::Load<Mesh>(j.get<std::string>());
        if (!out) ctx.Fail("cannot load mesh '" + j.get<std::string>() + "'");
        return out != nullptr;
    }
    out = Engine::Get().Service<InlineMeshes>().Read(j, ctx);
    return out != nullptr;
}

// Material slots shared by every renderer kind.
template <class T>
bool ReadMaterials(T& r, const Json& j, FieldContext& ctx) {
    // Faults are gathered instead of returning at the first, so one bad key doesn't keep the keys
    // after it from being read.
    bool ok = true;
    if (j.contains("materials")) {
        std::vector<MaterialPtr> mats;
        // The list is read into a local first, so the renderer keeps its present materials when
        // the list can't be read.
        if (ReadField(j["materials"], mats, ctx)) {
            r.SetMaterials(std::move(mats));
        } else {
            ok = false;
        }
    }
    // Handled after the list, so with both keys present the single material is set on top of the
    // listed ones.
    if (j.contains("material")) {
        MaterialPtr m;
        if (ReadField(j["material"], m, ctx)) {
            r.SetMaterial(std::move(m));
        } else {
            ok = false;
        }
    }
    if (j.contains("sortingOrder") && !ReadField(j["sortingOrder"], r.sortingOrder, ctx))
        ok = false;
    if (j.contains("castShadows") && !ReadField(j["castShadows"], r.castShadows, ctx)) ok = false;
    if (j.contains("receiveShadows") && !ReadField(j["receiveShadows"], r.receiveShadows, ctx))
        ok = false;
    return ok;
}

// Reads an enum given by name or by number. A missing key succeeds and keeps the present value.
// Names must match exactly, case included, and a number must equal one of the listed values: for
// "shadows", 2 gives Soft while 3 fails. On failure out is unchanged.
template <class E>
bool ReadNamedEnum(const Json& j, const char* key,
                   std::initializer_list<std::pair<const char*, E>> names, E& out,
                   FieldContext& ctx) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (v.is_string()) {
        for (auto& [n, e] : names)
            if (v.get<std::string>() == n) {
                out = e;
                return true;
            }
        ctx.Fail(std::string("unknown ") + key + " '" + v.get<std::string>() + "'");
        return false;
    }
    // Checked against the list rather than cast straight away, so out can't end up holding a value
    // that has no name there.
    int i = 0;
    if (!ReadField(v, i, ctx)) return false;
    for (auto& [n, e] : names)
        if (int(e) == i) {
            out = e;
            return true;
        }
    ctx.Fail(std::string(key) + " " + std::to_string(i) + " out of range");
    return false;
}

// Accepts a list of layer names, a negative integer, or whatever ReadField takes for a uint32_t.
// Names are turned into bits: layers 0 and 8 give 1 | 256 = 257. An empty list gives 0, a mask
// with no layer in it.
bool ReadCullingMask(const Json& j, uint32_t& out, FieldContext& ctx) {
    if (j.is_array()) {
        uint32_t mask = 0;
        for (auto& n : j) {
            // An entry that isn't a string gets -1, so it fails in the same way as an unknown
            // name.
            int layer = n.is_string() ? LayerMask::NameToLayer(n.get<std::string>()) : -1;
            if (layer < 0) {
                ctx.Fail("culling mask names no layer " + n.dump());
                return false;
            }
            mask |= 1u << layer;
        }
        // Assigned only once the whole list has resolved, so a bad name doesn't leave a half-built
        // mask.
        out = mask;
        return true;
    }
    if (j.is_number_integer() && j.get<int64_t>() < 0) {
        // The conversion wraps modulo 2^32, which keeps the bit pattern: -1 sets all 32 bits, -2
        // all but bit 0.
        out = uint32_t(j.get<int64_t>());  // -1 = everything
        return true;
    }
    return ReadField(j, out, ctx);
}

}  // namespace

void InstallRender() {
    // ReadMesh relies on the Mesh loader registered here when "mesh" is a path.
    Resources::RegisterLoader<Material>(LoadMaterialAsset);
    Resources::RegisterLoader<Texture>(LoadTextureAsset);
    Resources::RegisterLoader<Mesh>(LoadMeshAsset);

    auto& reg = ComponentRegistry::Get();
    reg.Register<MeshFilter>("MeshFilter")
        .Custom([](MeshFilter& f, const Json& j, FieldContext& ctx) {
            // No key means the filter keeps the mesh it has; "mesh": null goes on to ReadMesh and
            // clears it.
            if (!j.contains("mesh")) return true;
            MeshPtr m;
            if (!ReadMesh(j["mesh"], m, ctx)) return false;
            f.SetMesh(std::move(m));
            return true;
        });
    reg.Register<MeshRenderer>("MeshRenderer")
        .Custom([](MeshRenderer& r, const Json& j, FieldContext& ctx) {
            return ReadMaterials(r, j, ctx);
        });
    reg.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Custom([](SkinnedMeshRenderer& r, const Json& j, FieldContext& ctx) {
            bool ok = ReadMaterials(r, j, ctx);
            // Reads straight into the component, so a mesh that fails to load leaves sharedMesh
            // empty.
            if (j.contains("mesh") && !ReadMesh(j["mesh"], r.sharedMesh, ctx)) ok = false;
            if (j.contains("bones")) {
                const Json& bones = j["bones"];
                if (!bones.is_array()) {
                    ctx.Fail("\"bones\" must be a list of {\"ref\": \"path\"}");
                    return false;
                }
                // Sized up front with null slots, so that bone i keeps index i even when an
                // earlier reference is bad. The bone weights and bind poses of a mesh go by that
                // index.
                r.bones.assign(bones.size(), nullptr);
                // Resolved once the whole tree exists; written by index into the component,
                // which outlives the build.
                SkinnedMeshRenderer* target = &r;
                // The fixups keep this pointer, so the context has to stay alive until they have
                // run. They also look up c->resolve only then, so it may be set after this
                // callback.
                FieldContext* c = &ctx;
                for (size_t i = 0; i < bones.size(); ++i) {
                    const Json& b = bones[i];
                    // A malformed entry leaves its slot null and the remaining bones are still
                    // queued.
                    if (!b.is_object() || !b.contains("ref") || !b["ref"].is_string()) {
                        ctx.Fail("bone " + std::to_string(i) + " must be {\"ref\": \"path\"}");
                        ok = false;
                        continue;
                    }
                    std::string path = b["ref"];
                    // Index and path are captured by value, since the loop variables and the JSON
                    // may be gone when the fixup runs.
                    ctx.fixups.push_back([target, c, i, path] {
                        GameObject* g = c->resolve ? c->resolve(path) : nullptr;
                        if (!g) {
                            c->Fail("bone reference '" + path + "' names no object");
                            return;
                        }
                        // The list may have been replaced by a shorter one between reading and
                        // resolving, so the index is checked again.
                        if (i < target->bones.size()) target->bones[i] = g->transform();
                    });
                }
            }
            return ok;
        });
    reg.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Custom([](Camera& c, const Json& j, FieldContext& ctx) {
            bool ok = ReadNamedEnum(j, "clearFlags",
                                    {{"SolidColor", CameraClearFlags::SolidColor},
                                     {"Depth", CameraClearFlags::Depth},
                                     {"Nothing", CameraClearFlags::Nothing},
                                     {"Skybox", CameraClearFlags::Skybox}},
                                    c.clearFlags, ctx);
            // Runs even when "clearFlags" failed, so both faults are reported in one pass.
            if (j.contains("cullingMask") && !ReadCullingMask(j["cullingMask"], c.cullingMask, ctx))
                ok = false;
            return ok;
        });
    reg.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("shadowNormalBias", &Light::shadowNormalBias)
        .Custom([](Light& l, const Json& j, FieldContext& ctx) {
            return ReadNamedEnum(j, "shadows",
                                 {{"None", LightShadows::None},
                                  {"Hard", LightShadows::Hard},
                                  {"Soft", LightShadows::Soft}},
                                 l.shadows, ctx);
        });
    reg.Register<Skybox>("Skybox").Field("material", &Skybox::material);
    reg.Register<EdgeDetectEffect>("EdgeDetectEffect")
        .Field("edgeColor", &EdgeDetectEffect::edgeColor)
        .Field("sensitivityDepth", &EdgeDetectEffect::sensitivityDepth)
        .Field("sensitivityNormals", &EdgeDetectEffect::sensitivityNormals)
        .Field("sampleDistance", &EdgeDetectEffect::sampleDistance);
    // ParticleSystem::ColorOf walks neighbouring colour keys and takes the last as the end, so it
    // needs them in ascending time. The Custom callback sorts them, which works only because it
    // comes after the fields have been filled; keys with equal times keep their file order. Code
    // that sets colorOverLifetime directly must keep the order itself.
    reg.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Custom([](ParticleSystem& p, const Json& j, FieldContext& ctx) {
            bool ok = ReadMaterials(p, j, ctx);
            // The call stands left of && so that it runs even when ok is already false; the other
            // way round, an earlier fault would skip reading this key.
            ok = ReadNamedEnum(
                     j, "simulationSpace",
                     {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}},
                     p.simulationSpace, ctx) &&
                 ok;
            ok = ReadNamedEnum(j, "shape",
                               {{"Point", ParticleShape::Point},
                                {"Sphere", ParticleShape::Sphere},
                                {"Hemisphere", ParticleShape::Hemisphere},
                                {"Cone", ParticleShape::Cone}},
                               p.shape, ctx) &&
                 ok;
            // Keys in time order, whatever order the file gives.
            std::stable_sort(p.colorOverLifetime.begin(), p.colorOverLifetime.end(),
                             [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
            return ok;
        });
}

}  // namespace engine
