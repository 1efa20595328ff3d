#pragma once
// The player's one stroke: while the finger moves a rope grows along it, pinned point by point
// on the drawing plane (the plane through this object, parallel to the main camera's image);
// it may start and end on anchors (layer "Fix") and cannot cross obstacles tagged "NoLine" (a
// dark marker rope shows the blocked part). When the finger lifts the rope becomes one rigid
// line body of collider pieces, hinged to the anchors it touched, and the level starts.
//
// The touch window calls MouseDown / MouseUp; the pointer is read every frame and the obstacle
// test runs every physics step.
#include <memory>
#include <vector>

#include "engine/core/script.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_system.h"
#include "game/core/script_fields.h"
#include "rope/rope.h"
#include "rope/rope_blueprint.h"
#include "rope/rope_solver.h"

namespace engine {
class Rigidbody;
}

namespace game {

class DrawLine : public engine::Script {
  public:
    ENGINE_COMPONENT(DrawLine)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = DrawLine;
        return std::tuple{
            GAME_FIELD(RopeParent), GAME_FIELD(Rope),         GAME_FIELD(BlackRope),
            GAME_FIELD(rigItem),    GAME_FIELD(solver),       GAME_FIELD(fengshanProp),
            GAME_FIELD(linePart),   GAME_FIELD(linePartRate), GAME_FIELD(mDis)};
    }
    // The live script: set when it wakes (the last one to wake wins); null when none.
    static engine::Handle<DrawLine> Instance;
    // Layers: anchors (10, "Fix") and the surfaces a stroke registers over (9).
    static constexpr uint32_t kFixMask = 1u << 10;
    static constexpr uint32_t kSampleMask = (1u << 9) | (1u << 10);
    static constexpr uint32_t kObstacleMask = ~kFixMask;

    // Templates and scene parts (set by the scene).
    engine::Handle<engine::Transform> RopeParent;
    engine::Handle<engine::Transform> Rope;
    engine::Handle<engine::Transform> BlackRope;
    engine::Handle<engine::Transform> rigItem;
    engine::Handle<rope::RopeSolver> solver;
    engine::Handle<engine::Transform> fengshanProp;
    engine::Handle<engine::ParticleSystem> linePart;
    float linePartRate = 0;
    float mDis = 30;  // screen pixels between two accepted samples

    // Stroke state.
    int mParticleIndex = 0;
    engine::Vec3 mRecordPos{0.0f};
    // The line's end on the drawing plane: where the obstacle test looks from.
    engine::Vec3 mRecordRayPos{0.0f};
    bool mHasRecordRayPos = false;
    engine::Handle<engine::Transform> mRope;
    engine::Handle<engine::Transform> mParent;
    bool down = false;
    bool end = false;
    bool isTouchFix = false;
    bool isObstacle = false;
    std::vector<engine::Handle<engine::Rigidbody>> hingeConnects;
    engine::RaycastHit hit;
    engine::Handle<rope::Rope> rod;
    engine::Handle<rope::Rope> blackRope;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    virtual void MouseDown();
    virtual void MouseUp();
    void ClearAll();
    void DestroyRope();
    void DestroyBlackRope();
    void AddPaticle(engine::Vec3 v3);
    void CreatBlckRope(engine::Vec3 startPos, engine::Vec3 endPos);
    void CheckNotTouch();
    void CheckProp();
    void LineParTime();

    // The finger's point on the drawing plane (world space).
    engine::Vec3 FingerWorldPoint() const;
    // Joints the finished line holds (0 before a line is finished).
    int hingeCount() const;
    // Blueprints of the stroke and of the marker rope (runtime, never copied).
    const rope::RopeBlueprintPtr& blueprint() const { return rt_.value.blueprint; }

  private:
    struct Runtime {
        rope::RopeBlueprintPtr blueprint;
        rope::RopeBlueprintPtr blackBlueprint;
    };
    // The nearest "NoLine" hit on the straight path from `from` to `to`, if it blocks.
    bool Blocked(engine::Vec3 from, engine::Vec3 to, engine::Vec3& hitPoint) const;
    void StopAt(engine::Vec3 block, engine::Vec3 finger);
    bool PointerRay(uint32_t mask, engine::RaycastHit& out) const;
    engine::Vec3 PointerPosition() const;
    void Spark(engine::Vec3 at, float rate);
    void ReportStroke();
    engine::Fresh<Runtime> rt_;
};

}  // namespace game
