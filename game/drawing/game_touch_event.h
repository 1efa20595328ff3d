#pragma once
// The hook rope prototype, a simpler form of the line drawing: a stroke grows a rope from a
// small anchor body along the finger, and on release the rope is closed back to its start and
// switched to colliding. Self-contained: nothing in the game calls MouseDown / MouseUp.
//
// Rope points use the line drawing's point parameters at resolution 0.5. A new stroke replaces
// the previous anchor body and rope, and cancels the previous stroke's pending end; a release
// without a stroke does nothing; a frame where the finger has not moved adds no point.
#include "engine/core/game_object.h"
#include "engine/core/script.h"
#include "game/core/script_fields.h"
#include "rope/rope.h"
#include "rope/rope_blueprint.h"
#include "rope/rope_markers.h"
#include "rope/rope_solver.h"

namespace game {

class GameTouchEvent : public engine::Script {
  public:
    ENGINE_COMPONENT(GameTouchEvent)
    // The fields scenes and templates set, by their own names.
    static auto ScriptFields() {
        using Self = GameTouchEvent;
        return std::tuple{GAME_FIELD(Sphere), GAME_FIELD(Rope), GAME_FIELD(solver),
                          GAME_FIELD(particlePoolSize)};
    }
    // The live script, set when it wakes (the last one to wake wins); null when none.
    static engine::Handle<GameTouchEvent> Instance;

    engine::Handle<engine::Transform> Sphere;  // (scene) template of the anchor body
    engine::Handle<engine::Transform> Rope;    // (scene) template carrying a rope and an attachment
    engine::Handle<rope::RopeSolver> solver;   // (scene)
    int particlePoolSize = 100;

    engine::Handle<engine::Transform> mSphere;
    engine::Handle<engine::Transform> mRope;
    engine::Handle<rope::RopeCollider> mCharacter;
    bool down = false;
    bool end = false;  // set 0.2 s after a release
    engine::Handle<rope::Rope> rope;
    rope::RopeBlueprintPtr blueprint;

    void Awake() override;
    void Update() override;

    void MouseDown();
    void MouseUp();

  private:
    // The finger's point on the plane through this object parallel to the main camera's image
    // plane; false without a main camera.
    bool FingerWorldPoint(engine::Vec3& out) const;
    void AddPoint(engine::Vec3 local, const char* name);
    void SetCollisions(bool on);
};

}  // namespace game
