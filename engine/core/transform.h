#pragma once
// Left-handed, Y up, +Z forward, angles in degrees. Euler angles apply Z, then X, then Y; the
// getters return each angle in [0, 360) and a pure Y rotation reads back as (0, y, 0).
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

Quat EulerToQuat(Vec3 degrees);
Vec3 QuatToEuler(Quat q);  // each component in [0, 360)

class Transform final : public Component {
  public:
    ENGINE_COMPONENT(Transform)

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(EulerToQuat(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(EulerToQuat(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const;
    Vec3 TransformVector(Vec3 v) const;
    void Translate(Vec3 d, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    // Hierarchy. Children keep their order; a new or re-parented child is appended last.
    Transform* parent() const { return parent_.Get(); }
    // Keeps the world pose by default; worldPositionStays = false keeps the local values.
    // Refuses (with a log line) a parent that is this transform or one of its descendants.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const;  // includes inactive children; null when out of range
    // Relative path "A/B" over children, inactive ones included; null when missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root() const;
    bool IsChildOf(const Transform* p) const;
    const std::vector<Handle<Transform>>& children() const { return children_; }

    // Counts every change of this transform's local values; physics uses it to notice scripts
    // moving objects.
    uint64_t version() const { return version_; }

  private:
    friend class Engine;
    friend class GameObject;
    void Touch() { ++version_; }
    // The world matrix, kept until this transform's local values, its parent or any ancestor's
    // world matrix change (each recomputation takes a stamp no other one ever had, so a parent
    // freed and another made at its address cannot pass for it). The product is the same one,
    // parent's world times local, so cached and fresh values agree to the bit.
    const Mat4& WorldMatrix() const;
    mutable Mat4 world_{1.0f};
    mutable uint64_t worldStamp_ = 0;  // 0: never computed
    mutable uint64_t worldOfVersion_ = 0;
    mutable const Transform* worldOfParent_ = nullptr;
    mutable uint64_t worldOfParentStamp_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    Handle<Transform> parent_;
    std::vector<Handle<Transform>> children_;
    uint64_t version_ = 0;
};

}  // namespace engine
