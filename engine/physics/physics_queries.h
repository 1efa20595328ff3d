#pragma once
// World queries and settings of the running engine's physics world. Every query first syncs
// transforms moved by scripts. Results are sorted nearest first; a zero-length or non-finite
// direction hits nothing. Triggers are hit unless the query (or the global setting) says
// otherwise. `layerMask` selects colliders by their object's layer (bit 1 << layer).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine::Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kAllLayers,
             QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
             uint32_t layerMask = kAllLayers,
             QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
// Any ray type with `origin` and `direction` members (a camera's pointer ray, say).
template <class R>
requires requires(const R& r) {
    Vec3(r.origin);
    Vec3(r.direction);
}
bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kAllLayers,
             QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal) {
    return Raycast(Vec3(ray.origin), Vec3(ray.direction), hit, maxDistance, layerMask, query);
}
// Every collider on the ray, one hit each, nearest first.
std::vector<RaycastHit> RaycastAll(
    Vec3 origin, Vec3 direction, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
// A sphere of `radius` swept along the ray; colliders it overlaps at the start are not hit.
bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
Vec3 gravity();
void SetGravity(Vec3 g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);
void SyncTransforms();

}  // namespace engine::Physics
