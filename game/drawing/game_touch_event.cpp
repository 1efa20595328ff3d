/*
 * Grows a rope from a freshly made anchor body along the finger and closes it into a loop on
 * release. MouseDown builds a new blueprint, anchor and rope, Update appends a control point while
 * the stroke is down, and MouseUp appends the closing point and starts the timer that sets end.
 * The blueprint is the shared state: points go into its path, the path is flushed, and then the
 * rope's particles are reset. Solver collisions are off between press and release.
 */
#include "game/drawing/game_touch_event.h"

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "rope/particle_attachment.h"

namespace game {

engine::Handle<GameTouchEvent> GameTouchEvent::Instance;

namespace {
// Points closer than this to the previous one would make a segment of no length.
constexpr float kMinSegment = 1e-3f;
constexpr uint32_t kDrawingSurfaceMask = 1u << 9;
// The rope hangs just in front of the drawing plane.
const engine::Vec3 kRopeOffset{0, 0, 0.2f};
}  // namespace

void GameTouchEvent::Awake() {
    Instance = engine::Handle<GameTouchEvent>(this);
}

bool GameTouchEvent::FingerWorldPoint(engine::Vec3& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    // Only the z of this object's screen point is used; giving the pointer that same depth puts
    // the result on the object's plane.
    float depth = cam->WorldToScreenPoint(transform()->position()).z;
    engine::Vec3 pointer = engine::Input::Get().mousePosition();
    out = cam->ScreenToWorldPoint({pointer.x, pointer.y, depth});
    return true;
}

void GameTouchEvent::SetCollisions(bool on) {
    if (rope::RopeSolver* s = solver.Get()) {
        s->collisionConstraintParameters.enabled = on;
        s->PushSolverParameters();
    }
}

// The position is relative to the anchor body, whose own place is the path's origin.
void GameTouchEvent::AddPoint(engine::Vec3 local, const char* name) {
    blueprint->path.AddControlPoint(local, {}, {}, {0, 1, 0}, 9, 0.1f, 1, rope::kFilterDefault,
                                    {1, 1, 1, 1}, name);
}

void GameTouchEvent::MouseDown() {
    // Templates and camera are checked before anything changes, so a refused press leaves the
    // previous stroke and its timer as they were.
    engine::GameObject* sphereTmpl = Sphere ? Sphere->gameObject() : nullptr;
    engine::GameObject* ropeTmpl = Rope ? Rope->gameObject() : nullptr;
    if (!sphereTmpl || !ropeTmpl) {
        engine::Log::Info("hook rope: no {} template; the stroke does not start",
                          sphereTmpl ? "Rope" : "Sphere");
        return;
    }
    engine::Vec3 finger;
    if (!FingerWorldPoint(finger)) {
        engine::Log::Info("hook rope: no main camera; the stroke does not start");
        return;
    }
    SetCollisions(false);
    down = true;
    end = false;
    // The previous stroke's end timer must not end this one.
    engine::Tweens::Kill(this);

    blueprint = std::make_shared<rope::RopeBlueprint>();
    blueprint->resolution = 0.5f;
    blueprint->pooledParticles = particlePoolSize;
    // This origin point gives the path a first group, which the attachment below pins, and a front
    // point, which MouseUp returns to.
    AddPoint({0, 0, 0}, "Start");

    if (engine::Transform* old = mSphere.Get()) engine::Destroy(old->gameObject());
    if (engine::Transform* old = mRope.Get()) engine::Destroy(old->gameObject());

    engine::Transform* parent = transform()->parent();
    engine::GameObject* sphere = engine::Instantiate(sphereTmpl, parent);
    mSphere = sphere->transform();
    mCharacter = sphere->AddComponent<rope::RopeCollider>();
    sphere->SetActive(true);

    engine::GameObject* ropeObj = engine::Instantiate(ropeTmpl, parent);
    mRope = ropeObj->transform();
    rope = ropeObj->GetComponent<rope::Rope>();
    if (engine::GameObject* solverObj = engine::GameObject::Find("Solver"))
        ropeObj->transform()->SetParent(solverObj->transform());
    ropeObj->SetActive(true);

    // Anchor and rope share one world position, set after the reparenting so that the solver
    // object's transform cannot shift the rope.
    engine::Vec3 at = finger + kRopeOffset;
    sphere->transform()->SetPosition(at);
    ropeObj->transform()->SetPosition(at);

    if (auto* a = ropeObj->GetComponent<rope::ParticleAttachment>()) {
        a->target = mSphere;
        a->attachmentType = rope::AttachmentType::Static;
        a->particleGroup = blueprint->groups().front();
    }
}

void GameTouchEvent::Update() {
    if (!down || end || !mRope || !blueprint) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Ray ray = cam->ScreenPointToRay(engine::Input::Get().mousePosition());
    engine::RaycastHit hit;
    // The hit only decides whether the finger is over a drawing surface; the point itself comes
    // from FingerWorldPoint.
    if (!engine::Physics::Raycast(ray, hit, 1000, kDrawingSurfaceMask)) return;
    engine::Vec3 finger;
    engine::Transform* sphere = mSphere.Get();
    if (!sphere || !FingerWorldPoint(finger)) return;
    // The anchor was placed with the same offset, so it cancels out: finger (3, 2, 0) with the
    // anchor at (1, 2, 0.2) gives (2, 0, 0).
    engine::Vec3 local = finger + kRopeOffset - sphere->position();
    const auto& points = blueprint->path.points();
    if (!points.empty() && glm::distance(points.back().position, local) < kMinSegment) return;
    AddPoint(local, "Hook end");
    blueprint->path.FlushEvents();
    if (rope::Rope* r = rope.Get()) {
        r->SetBlueprint(blueprint);
        r->ResetParticles();
    }
}

void GameTouchEvent::MouseUp() {
    if (!down) return;
    SetCollisions(true);
    down = false;
    if (!blueprint) return;
    // Repeating the first position closes the loop; it is passed by value, so growth of the path
    // cannot disturb it.
    AddPoint(blueprint->path.points().front().position, "End");
    blueprint->path.FlushEvents();
    if (rope::Rope* r = rope.Get()) {
        r->ResetParticles();
        auto* a = r->gameObject()->AddComponent<rope::ParticleAttachment>();
        a->attachmentType = rope::AttachmentType::Static;
        a->target = r->transform();
        // Taken after the closing point was added and flushed, so that the last group is the one
        // pinned.
        a->particleGroup = blueprint->groups().back();
    }
    engine::Tweens::Kill(this);
    // The delayed call goes through a handle, so it does nothing if the script is gone by then.
    // Passing this as the tween's target lets the Kill calls cancel it.
    engine::Handle<GameTouchEvent> self(this);
    engine::Tweens::Delay(
        0.2f,
        [self] {
            if (GameTouchEvent* g = self.Get()) g->end = true;
        },
        this);
}

}  // namespace game
