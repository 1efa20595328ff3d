/*
 * Stores each transform's local position, rotation and scale and derives world values by walking
 * up the parent chain. The local setters refuse unusable input and count each accepted change in
 * version_; WorldMatrix compares that count and the parent's stamp to decide whether its cached
 * matrix still holds. World-space setters convert into the parent's space and end in the local
 * setters. SetParent is the exception: it edits both child lists and writes the local fields
 * itself, then tells the engine.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270. Values
// within 1e-4 of 0 or 360 snap to 0, so rounding noise never reads as 359.9999.
float Wrap360(float deg) {
    if (std::abs(deg) < 1e-4f) return 0.0f;
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

Quat EulerToQuat(Vec3 d) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    Quat qx = glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// The YXZ extraction matches the qy * qx * qz product of EulerToQuat. A turn of -90 about Y reads
// back as (0, 270, 0).
Vec3 QuatToEuler(Quat q) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float y, x, z;
    glm::extractEulerAngleYXZ(m, y, x, z);
    return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!Finite(p)) {
        Log::Warn("transform: non-finite position ignored on '{}'",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    // A quaternion of almost no length stands for no rotation, so the old one stays. Any other
    // length is accepted and scaled to 1 below.
    if (!Finite(q) || glm::length(q) < 1e-6f) {
        Log::Warn("transform: invalid rotation ignored on '{}'",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    if (!Finite(s)) {
        Log::Warn("transform: non-finite scale ignored on '{}'",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    localScale_ = s;
    Touch();
}

// Though const, this writes the cache and a counter shared by all transforms without locking, so
// calls must not overlap across threads.
const Mat4& Transform::WorldMatrix() const {
    const Transform* p = parent();
    // The recursion refreshes the ancestors first, so the stamp read next is current. Moving a
    // grandparent gives it a new stamp, which makes the parent recompute and take one too, and so
    // on down to this transform.
    const Mat4* parentWorld = p ? &p->WorldMatrix() : nullptr;
    const uint64_t parentStamp = p ? p->worldStamp_ : 0;
    if (worldStamp_ != 0 && worldOfVersion_ == version_ && worldOfParent_ == p &&
        worldOfParentStamp_ == parentStamp)
        return world_;
    // Scale acts first, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    world_ = parentWorld ? *parentWorld * local : local;
    static uint64_t stamps = 0;
    // Pre-increment makes the first stamp 1, which leaves 0 free to mean never computed.
    worldStamp_ = ++stamps;
    worldOfVersion_ = version_;
    worldOfParent_ = p;
    worldOfParentStamp_ = parentStamp;
    return world_;
}

Mat4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}
Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}
Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}
// Multiplies per axis and ignores rotation. Under a parent scaled (2, 1, 1), an unscaled child
// turned 90 degrees about Y still reports (2, 1, 1), though its own Z now lies along the stretched
// axis.
Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 v) const {
    return Vec3(localToWorldMatrix() * glm::vec4(v, 1.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 v) const {
    return Vec3(worldToLocalMatrix() * glm::vec4(v, 1.0f));
}
Vec3 Transform::InverseTransformDirection(Vec3 d) const {
    return glm::inverse(rotation()) * d;
}
// With w = 0 the translation drops out but scale still applies, unlike TransformDirection, which
// only rotates.
Vec3 Transform::TransformVector(Vec3 v) const {
    return Vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quat q) {
    Transform* par = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vec3 d, bool worldSpace) {
    // A local-space offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}
void Transform::Rotate(Vec3 e, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    Quat r = EulerToQuat(e);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}
void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // Left-handed look rotation: +Z towards the target.
    Vec3 up = worldUp;
    // When the view direction is within about 0.8 degrees of the up axis, the cross product below
    // nearly vanishes, so Z serves as up. Looking straight down with the default up gives right =
    // (1, 0, 0) and newUp = (0, 0, 1).
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    Vec3 right = glm::normalize(glm::cross(up, dir));
    Vec3 newUp = glm::cross(dir, right);
    glm::mat3 m(right, newUp, dir);
    SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    Transform* old = parent();
    if (p == old) return;
    // A cycle would make every walk up the parents, such as root() or WorldMatrix, run without
    // end.
    if (p == this || (p && p->IsChildOf(this))) {
        Log::Warn("transform: cannot parent '{}' under itself or its own child",
                  gameObject() ? gameObject()->name() : "");
        return;
    }
    GameObject* go = gameObject();
    if (p && go && p->gameObject() && p->gameObject()->isTemplate() != go->isTemplate()) {
        Log::Warn("transform: cannot mix template and scene objects ('{}')", go->name());
        return;
    }
    // The world pose must be read before parent_ changes, because these getters go through the
    // current parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (old) {
        auto& sib = old->children_;
        std::erase(sib, Handle<Transform>(this));
    }
    parent_ = Handle<Transform>(p);
    if (p) p->children_.push_back(Handle<Transform>(this));
    if (worldPositionStays) {
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
        Vec3 ps = p ? p->lossyScale() : Vec3(1);
        // Divides the parent's scale out per axis: world scale 6 under a parent of 2 becomes local
        // 3. Where the parent's scale is practically zero, the world value is kept undivided.
        auto safe = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        localScale_ = Vec3(safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z));
    }
    Touch();
    if (Engine* e = Engine::Current()) e->OnParentChanged(go, old);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= int(children_.size())) return nullptr;
    return children_[i].Get();
}

// Empty segments are skipped, so "/A//B" equals "A/B" and an empty path returns this transform.
// The first child with a matching name is taken without backtracking: if two are named A and only
// the second holds B, "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const Transform* next = nullptr;
        for (auto& c : cur->children_) {
            Transform* t = c.Get();
            if (t && t->gameObject()->name() == seg) {
                next = t;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A transform without a parent takes its place in the engine's list of root objects.
int Transform::GetSiblingIndex() const {
    Transform* p = parent();
    if (!p) {
        Engine* e = Engine::Current();
        if (!e) return 0;
        auto roots = e->RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return int(i);
        return 0;
    }
    for (size_t i = 0; i < p->children_.size(); ++i)
        if (p->children_[i].Get() == this) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int i) {
    Transform* p = parent();
    if (!p) return;
    auto& sib = p->children_;
    // Removed before the clamp, so the index counts among the other siblings: in [A, B, C], moving
    // A to 1 gives [B, A, C], and a huge index puts it last.
    std::erase(sib, Handle<Transform>(this));
    i = std::clamp(i, 0, int(sib.size()));
    sib.insert(sib.begin() + i, Handle<Transform>(this));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself here; a null argument gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

}  // namespace engine
