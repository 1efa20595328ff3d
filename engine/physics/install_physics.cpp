/*
 * Describes the physics components to the ComponentRegistry, so that JSON data can create and fill
 * them by name. Plain values map one to one onto setters, while nested or paired data (a
 * collider's material, mesh arrays, hinge limits) goes through a custom reader that gets the
 * component's whole JSON object. Those readers first check the object's keys, then read their own
 * part, and report problems through the FieldContext while returning false. The four collider
 * types share one registration helper and chain their own fields onto the builder it returns.
 */
#include "engine/physics/install_physics.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// With a whole-object reader the registry no longer reports unknown keys; this does.
bool KnownKeysOnly(const char* type, const Json& j, FieldContext& ctx,
                   std::initializer_list<const char*> extras) {
    // Looked up on each read rather than at registration, so fields chained on after the custom
    // reader was installed are known too.
    const ComponentType* t = ComponentRegistry::Get().Find(type);
    bool ok = true;
    // A named key, not a structured binding: clang 14 lambdas cannot capture bindings.
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        // These two keys are accepted on every component that is checked here, whether or not it
        // has fields of that name.
        if (key == "type" || key == "enabled") continue;
        // `extras` names the keys the custom reader handles itself; they are not registered as
        // fields, so the loop over `t->fields` would not find them.
        bool known =
            std::any_of(extras.begin(), extras.end(), [&](const char* e) { return key == e; });
        if (t)
            for (auto& f : t->fields) known = known || f.name == key;
        if (!known) {
            // Keeps going after a failure, so one load reports every misspelt key instead of just
            // the first.
            ctx.Fail(std::string("component '") + type + "' has no field '" + key + "'");
            ok = false;
        }
    }
    return ok;
}

// "material": {"friction", "bounciness", "frictionCombine", "bounceCombine"} (combine modes as
// ints, see PhysicMaterialCombine).
bool ReadMaterial(Collider& c, const Json& j, FieldContext& ctx) {
    if (!j.contains("material")) return true;
    const Json& m = j["material"];
    if (!m.is_object()) {
        ctx.Fail("\"material\" must be an object");
        return false;
    }
    // Starts from the collider's present material, so keys left out keep their values:
    // {"bounciness": 1} on a collider with friction 0.6 gives friction 0.6 and bounciness 1.
    PhysicMaterial mat = c.material();
    bool ok = true;
    for (auto& [key, value] : m.items()) {
        // ReadField stands left of `&& ok` in each branch so that it still runs after an earlier
        // key has failed; swapped, the remaining values would be skipped.
        if (key == "friction")
            ok = ReadField(value, mat.friction, ctx) && ok;
        else if (key == "bounciness")
            ok = ReadField(value, mat.bounciness, ctx) && ok;
        else if (key == "frictionCombine")
            ok = ReadField(value, mat.frictionCombine, ctx) && ok;
        else if (key == "bounceCombine")
            ok = ReadField(value, mat.bounceCombine, ctx) && ok;
        else {
            ctx.Fail("material has no field '" + key + "'");
            ok = false;
        }
    }
    // Applied even when a key failed, so the readable part of the block still takes effect while
    // the caller gets false.
    c.SetMaterial(mat);
    return ok;
}

// Fields every collider shares.
template <class T>
ComponentRegistry::Builder<T> RegisterCollider(const char* name) {
    auto b = ComponentRegistry::Get().Register<T>(name);
    b.template Setter<bool>("isTrigger", [](T& c, const bool& v) { c.SetIsTrigger(v); })
        .template Setter<float>("friction", [](T& c, const float& v) { c.SetFriction(v); })
        .template Setter<float>("bounciness", [](T& c, const float& v) { c.SetBounciness(v); });
    // MeshCollider is left out because it installs its own reader, which must also accept
    // "vertices" and "indices"; this one would report them as unknown.
    if constexpr (!std::is_same_v<T, MeshCollider>)
        b.Custom([name](T& c, const Json& j, FieldContext& ctx) {
            // `name` is captured as a bare pointer and used long after this function returns, so
            // callers must pass a string literal or something that lives as long.
            bool ok = KnownKeysOnly(name, j, ctx, {"material"});
            return ReadMaterial(c, j, ctx) && ok;
        });
    return b;
}

}  // namespace

void InstallPhysics() {
    auto& reg = ComponentRegistry::Get();
    // Values go through the setters instead of straight into members, so their checks cover loaded
    // data as well: a mass of 0 is clamped with a log line.
    reg.Register<Rigidbody>("Rigidbody")
        .Setter<float>("mass", [](Rigidbody& r, const float& v) { r.SetMass(v); })
        .Setter<float>("drag", [](Rigidbody& r, const float& v) { r.SetDrag(v); })
        .Setter<float>("angularDrag", [](Rigidbody& r, const float& v) { r.SetAngularDrag(v); })
        .Setter<bool>("useGravity", [](Rigidbody& r, const bool& v) { r.SetUseGravity(v); })
        .Setter<bool>("isKinematic", [](Rigidbody& r, const bool& v) { r.SetIsKinematic(v); })
        .Setter<int>("constraints", [](Rigidbody& r, const int& v) { r.SetConstraints(v); })
        .Setter<bool>("freezeRotation", [](Rigidbody& r, const bool& v) { r.SetFreezeRotation(v); })
        .Setter<float>("maxDepenetrationVelocity",
                       [](Rigidbody& r, const float& v) { r.SetMaxDepenetrationVelocity(v); })
        .Setter<int>("collisionDetectionMode",
                     [](Rigidbody& r, const int& v) {
                         // Only 0 selects Discrete; any other number, such as 2 or -1, becomes
                         // Continuous, so no value outside the enum is stored.
                         r.SetCollisionDetectionMode(v == 0 ? CollisionDetectionMode::Discrete
                                                            : CollisionDetectionMode::Continuous);
                     })
        .Setter<Vec3>("velocity", [](Rigidbody& r, const Vec3& v) { r.SetVelocity(v); })
        .Setter<Vec3>("angularVelocity",
                      [](Rigidbody& r, const Vec3& v) { r.SetAngularVelocity(v); });

    RegisterCollider<BoxCollider>("BoxCollider")
        .Setter<Vec3>("center", [](BoxCollider& c, const Vec3& v) { c.SetCenter(v); })
        .Setter<Vec3>("size", [](BoxCollider& c, const Vec3& v) { c.SetSize(v); });
    RegisterCollider<SphereCollider>("SphereCollider")
        .Setter<Vec3>("center", [](SphereCollider& c, const Vec3& v) { c.SetCenter(v); })
        .Setter<float>("radius", [](SphereCollider& c, const float& v) { c.SetRadius(v); });
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Setter<Vec3>("center", [](CapsuleCollider& c, const Vec3& v) { c.SetCenter(v); })
        .Setter<float>("radius", [](CapsuleCollider& c, const float& v) { c.SetRadius(v); })
        .Setter<float>("height", [](CapsuleCollider& c, const float& v) { c.SetHeight(v); })
        .Setter<int>("direction", [](CapsuleCollider& c, const int& v) { c.SetDirection(v); });
    RegisterCollider<MeshCollider>("MeshCollider")
        .Setter<bool>("convex", [](MeshCollider& c, const bool& v) { c.SetConvex(v); })
        .Setter<std::string>("primitive",
                             [](MeshCollider& c, const std::string& v) { c.SetPrimitive(v); })
        .Custom([](MeshCollider& c, const Json& j, FieldContext& ctx) {
            bool ok = KnownKeysOnly("MeshCollider", j, ctx, {"material", "vertices", "indices"});
            ok = ReadMaterial(c, j, ctx) && ok;
            // Without mesh arrays the present mesh is left alone, which lets a collider be
            // described by "primitive" only.
            if (!j.contains("vertices") && !j.contains("indices")) return ok;
            std::vector<Vec3> vertices;
            std::vector<uint32_t> indices;
            // "vertices" is required once either key is present: "indices" alone leaves `data`
            // false and ends in the error below, while "vertices" alone passes with an empty index
            // list.
            bool data = j.contains("vertices") && ReadField(j["vertices"], vertices, ctx);
            if (j.contains("indices")) data = data && ReadField(j["indices"], indices, ctx);
            if (!data) {
                ctx.Fail("MeshCollider needs \"vertices\" (and \"indices\") as arrays");
                // The mesh is not touched on this path, but a material read above has already been
                // applied.
                return false;
            }
            c.SetMesh(std::move(vertices), std::move(indices));
            return ok;
        });

    // "connectedBody" can be written directly as a field because the joint compares it before
    // every step and rebuilds on a change; the other values need their setters to announce one.
    reg.Register<HingeJoint>("HingeJoint")
        .Field("connectedBody", &HingeJoint::connectedBody)
        .Setter<Vec3>("anchor", [](HingeJoint& h, const Vec3& v) { h.SetAnchor(v); })
        .Setter<Vec3>("axis", [](HingeJoint& h, const Vec3& v) { h.SetAxis(v); })
        .Setter<bool>("autoConfigureConnectedAnchor",
                      [](HingeJoint& h, const bool& v) { h.SetAutoConfigureConnectedAnchor(v); })
        .Setter<Vec3>("connectedAnchor",
                      [](HingeJoint& h, const Vec3& v) { h.SetConnectedAnchor(v); })
        .Setter<bool>("useLimits", [](HingeJoint& h, const bool& v) { h.SetUseLimits(v); })
        .Setter<bool>("enableCollision",
                      [](HingeJoint& h, const bool& v) { h.SetEnableCollision(v); })
        .Custom([](HingeJoint& h, const Json& j, FieldContext& ctx) {
            bool ok = KnownKeysOnly("HingeJoint", j, ctx, {"limits"});
            if (!j.contains("limits")) return ok;
            const Json& l = j["limits"];
            // Seeded with the current limits so either end may be given alone: {"max": 90} on a
            // fresh joint gives 0 to 90 degrees.
            JointLimits lim = h.limits();
            // The object test comes first because the lookups after it are only valid on an
            // object. A failed read may leave `lim` half filled, but it is a local copy and is
            // dropped, so limits change together or not at all.
            if (!l.is_object() || (l.contains("min") && !ReadField(l["min"], lim.min, ctx)) ||
                (l.contains("max") && !ReadField(l["max"], lim.max, ctx))) {
                ctx.Fail("HingeJoint \"limits\" must be {\"min\": degrees, \"max\": degrees}");
                return false;
            }
            h.SetLimits(lim);
            return ok;
        });
}

}  // namespace engine
