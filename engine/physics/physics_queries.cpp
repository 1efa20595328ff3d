/*
 * Answers ray and sphere queries against the physics world and forwards a few world settings. A
 * query gets the world, turns its input into a finite segment, syncs transforms, and runs a Bullet
 * test with a callback. The callbacks pass hits through Accept, which maps a Bullet object to a
 * collider and applies the layer mask and trigger rule. Fill then builds the RaycastHit from the
 * hit that was kept. Without an engine a warning is logged and the queries report no hit.
 */
#include "engine/physics/physics_queries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_records.h"

namespace engine::Physics {
namespace {

using physics_detail::Finite;
using physics_detail::IsOurs;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// Bullet needs a finite segment; this is far beyond any level.
constexpr float kFarthest = 1e5f;

// The length is kept with the end points because Bullet reports hits as fractions of the segment;
// fraction times length is the distance.
struct Segment {
    btVector3 from, to;
    float length = 0;
};

// False when the query cannot hit anything (bad input is logged).
bool MakeSegment(Vec3 origin, Vec3 direction, float maxDistance, const char* what, Segment& s) {
    // An infinite distance is allowed, so only NaN is refused here; the min below cuts infinity to
    // kFarthest.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Warn("physics: {} with a non-finite origin, direction or distance hits nothing", what);
        return false;
    }
    const float len = glm::length(direction);
    // A zero direction or a distance of zero or less is a quiet miss. The check must come before
    // the division by `len`.
    if (len < 1e-12f || !(maxDistance > 0)) return false;
    s.length = std::min(maxDistance, kFarthest);
    s.from = ToBt(origin);
    // The direction need not be a unit vector: (0, 0, 2) with distance 10 ends 10 units along z,
    // not 20.
    s.to = ToBt(origin + direction / len * s.length);
    return true;
}

bool HitTriggers(QueryTriggerInteraction q, const PhysicsWorld& w) {
    // An explicit choice by the caller wins; any other value falls back to the world's setting.
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return w.settings().queriesHitTriggers;
}

// Which collider a hit stands for, if the query accepts it.
Collider* Accept(const PhysicsWorld& w, const btCollisionObject* obj,
                 const btCollisionWorld::LocalShapeInfo* info, uint32_t mask, bool triggers) {
    // For a compound shape Bullet puts the index of the child hit into m_triangleIndex; -1 stands
    // for no shape info.
    const int child = info ? info->m_triangleIndex : -1;
    Collider* c = w.ColliderOf(obj, child);
    if (!c) return nullptr;
    GameObject* g = c->gameObject();
    // The mask has one bit per layer: layer 3 passes if the bit with value 8 is set.
    if (!g || !(mask & (1u << g->layer()))) return nullptr;
    if (c->isTrigger() && !triggers) return nullptr;
    return c;
}

void Fill(RaycastHit& hit, Collider* c, btVector3 point, btVector3 normal, float distance) {
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = c->transform();
}

// Keeps the nearest accepted hit. Bullet uses m_closestHitFraction to skip what lies farther away,
// so it may shrink only for a hit that Accept let through.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};
    ClosestRay(const PhysicsWorld& world, uint32_t m, bool t) : w(world), mask(m), triggers(t) {}
    // Replaces Bullet's group and mask test; layers are filtered later, in Accept.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsOurs(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // On equal fractions the hit found first stays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        Collider* c = Accept(w, r.m_collisionObject, r.m_localShapeInfo, mask, triggers);
        // The fraction is left alone for a refused hit, so the ray goes on to colliders behind a
        // filtered layer or trigger.
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        // A normal in the object's local space has to be rotated into world space.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects every accepted collider along the ray. m_closestHitFraction is never lowered, since
// that would make Bullet drop hits behind the first one.
struct AllRay final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
    struct Hit {
        Collider* c;
        btScalar fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    AllRay(const PhysicsWorld& world, uint32_t m, bool t) : w(world), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsOurs(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = Accept(w, r.m_collisionObject, r.m_localShapeInfo, mask, triggers);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // One entry per collider, holding its nearest hit: a mesh crossed at 0.6 and 0.3 is listed
        // once, at 0.3, whichever comes first.
        for (Hit& h : hits)
            if (h.c == c) {
                if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({c, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;  // marks "has hit"
        return m_closestHitFraction;
    }
};

// The sweep counterpart of ClosestRay, with the same rules for ties and refused hits. It also
// stores the contact point, which cannot be worked out from the fraction because that gives the
// sphere's centre.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& w;
    uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    ClosestSweep(const PhysicsWorld& world, uint32_t m, bool t) : w(world), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return IsOurs(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        Collider* c = Accept(w, r.m_hitCollisionObject, r.m_localShapeInfo, mask, triggers);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = c;
        // Despite its name, Bullet's m_hitPointLocal is in world space for convex sweeps, so it is
        // not transformed.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

PhysicsWorld* World() {
    // Checked before PhysicsWorld::Get(), so queries made without an engine do not reach it.
    if (!Engine::Current()) {
        Log::Warn("physics: no engine; the query hits nothing");
        return nullptr;
    }
    return &PhysicsWorld::Get();
}

}  // namespace

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction query) {
    Segment s;
    PhysicsWorld* w = World();
    // The world is tested first, so without an engine the segment is not built and its input
    // warning is not logged.
    if (!w || !MakeSegment(origin, direction, maxDistance, "Raycast", s)) return false;
    // Must run before the test, so that transforms changed since the last step are seen by the
    // ray.
    w->SyncTransforms();
    ClosestRay cb(*w, layerMask, HitTriggers(query, *w));
    w->bulletWorld()->rayTest(s.from, s.to, cb);
    if (!cb.best) return false;
    // A fraction of 0.25 on a segment of length 20 gives a distance of 5. On a miss `hit` is not
    // written.
    Fill(hit, cb.best, s.from.lerp(s.to, cb.m_closestHitFraction), cb.normal,
         float(cb.m_closestHitFraction) * s.length);
    return true;
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                   uint32_t layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    Segment s;
    PhysicsWorld* w = World();
    if (!w || !MakeSegment(origin, direction, maxDistance, "RaycastAll", s)) return out;
    w->SyncTransforms();
    AllRay cb(*w, layerMask, HitTriggers(query, *w));
    w->bulletWorld()->rayTest(s.from, s.to, cb);
    // Bullet reports hits in no useful order, so they are sorted from near to far; equal fractions
    // keep the order in which they were found.
    std::stable_sort(
        cb.hits.begin(), cb.hits.end(),
        [](const AllRay::Hit& a, const AllRay::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRay::Hit& h : cb.hits) {
        RaycastHit r;
        Fill(r, h.c, s.from.lerp(s.to, h.fraction), h.normal, float(h.fraction) * s.length);
        out.push_back(r);
    }
    return out;
}

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                uint32_t layerMask, QueryTriggerInteraction query) {
    if (!std::isfinite(radius) || radius <= 0) {
        Log::Warn("physics: SphereCast radius {} is not positive; hits nothing", radius);
        return false;
    }
    Segment s;
    PhysicsWorld* w = World();
    if (!w || !MakeSegment(origin, direction, maxDistance, "SphereCast", s)) return false;
    w->SyncTransforms();
    btSphereShape sphere(radius);
    ClosestSweep cb(*w, layerMask, HitTriggers(query, *w));
    // The rotation does not matter for a sphere, so both ends use identity.
    btTransform from(btQuaternion::getIdentity(), s.from), to(btQuaternion::getIdentity(), s.to);
    w->bulletWorld()->convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.best) return false;
    // The distance is how far the sphere's centre travelled, not the distance from the origin to
    // the contact point.
    Fill(hit, cb.best, cb.point, cb.normal, float(cb.m_closestHitFraction) * s.length);
    return true;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = World();
    return w && w->GetIgnoreLayerCollision(a, b);
}
Vec3 gravity() {
    PhysicsWorld* w = World();
    // Without an engine the answer is a fixed downward 9.81.
    return w ? w->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}
void SetGravity(Vec3 g) {
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}
bool queriesHitTriggers() {
    PhysicsWorld* w = World();
    // Answers true when there is no world to ask.
    return !w || w->settings().queriesHitTriggers;
}
void SetQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = World()) w->settings().queriesHitTriggers = on;
}
void SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine::Physics
