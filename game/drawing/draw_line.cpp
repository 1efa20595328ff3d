/*
 * Turns a finger stroke into a rope and then into a rigid body. MouseDown resets the state and
 * clones the templates; Update samples the pointer and hands accepted points to AddPaticle, which
 * extends the shared blueprint and rebuilds the rope. Update and FixedUpdate both test the way
 * ahead with Blocked, and StopAt ends the line at an obstacle and shows the marker rope. MouseUp,
 * called from outside or by Update on reaching an anchor, adds pieces, body and hinges, then
 * starts the level. The flags down and end gate the per-frame work, while mRecordRayPos carries
 * the line's end from one step to the next.
 */
#include "game/drawing/draw_line.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/core/trace.h"
#include "game/level/level_flow.h"
#include "game/pieces/gadgets.h"
#include "rope/particle_attachment.h"
#include "rope/rope_markers.h"

namespace game {

namespace {

constexpr uint32_t kFilter = 0xFFFF0001u;

void AddPoint(rope::RopeBlueprint& bp, engine::Vec3 pos, std::string name) {
    bp.path.AddControlPoint(pos, {}, {}, {0, 1, 0}, 9, 0.1f, 1, kFilter, {1, 1, 1, 1},
                            std::move(name));
}

// An anchor's named part ("jiedian" or "dizuo") stops pushing: the line lies across it.
void MakePartTrigger(engine::Transform* anchor, const char* part) {
    engine::Transform* t = anchor ? anchor->Find(part) : nullptr;
    if (!t) return;
    for (engine::Collider* c : t->gameObject()->GetComponents<engine::Collider>())
        c->SetIsTrigger(true);
}

// The collider that is hit sits on a child of the anchor, so the anchor's own position and named
// parts are found through the parent. Null when nothing was hit or the hit object has no parent.
engine::Transform* AnchorOf(const engine::RaycastHit& h) {
    return h.transform ? h.transform->parent() : nullptr;
}

engine::GameObject* CloneOf(const engine::Handle<engine::Transform>& tmpl,
                            engine::Transform* parent) {
    // An unset or dead template gives null, so callers must check the result before using the
    // clone.
    engine::Transform* t = tmpl.Get();
    return t ? engine::Instantiate(t->gameObject(), parent) : nullptr;
}

}  // namespace

engine::Handle<DrawLine> DrawLine::Instance;

void DrawLine::Awake() {
    Instance = engine::Handle<DrawLine>(this);
}

engine::Vec3 DrawLine::PointerPosition() const {
    engine::Input* in = engine::Input::Find();
    return in ? in->mousePosition() : engine::Vec3(0.0f);
}

engine::Vec3 DrawLine::FingerWorldPoint() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return transform()->position();
    // The screen depth of this object is reused for the pointer, which puts the unprojected point
    // on the plane through this object. Without a main camera the object's own position stands in.
    float depth = cam->WorldToScreenPoint(transform()->position()).z;
    engine::Vec3 p = PointerPosition();
    return cam->ScreenToWorldPoint({p.x, p.y, depth});
}

bool DrawLine::PointerRay(uint32_t mask, engine::RaycastHit& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Ray ray = cam->ScreenPointToRay(PointerPosition());
    return engine::Physics::Raycast(ray, out, 1000, mask);
}

bool DrawLine::Blocked(engine::Vec3 from, engine::Vec3 to, engine::Vec3& hitPoint) const {
    engine::Vec3 dir = to - from;
    float len = glm::length(dir);
    // Written as a negated comparison so that a NaN length is rejected along with a zero one,
    // before the division below.
    if (!(len > 1e-6f)) return false;
    // The ray starts a little behind the line's end: a ray born on a surface (the end of a
    // stopped stroke) can miss it. Hits behind the end are not in the way.
    constexpr float kBack = 0.1f;
    engine::Vec3 unit = dir / len;
    // The nearest obstacle among every hit: a ball or a wall in front of it must not hide it.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(from - unit * kBack, dir, 100 + kBack, kObstacleMask)) {
        if (!h.transform || !h.transform->gameObject()->CompareTag("NoLine")) continue;
        // Distances are measured from the shifted origin, so kBack is taken off again. A hit at
        // 0.09 gives -0.01 and still counts, for a line resting on the surface; one at 0.05 gives
        // -0.05 and is skipped as behind the end.
        float d = h.distance - kBack;
        if (d < -0.02f) continue;
        // A hit just past the target blocks too. With len 2 and a straight ray, a wall at 2.3 lies
        // 0.3 from the target and blocks, while one at 2.6 does not. The first tagged hit in front
        // decides, so this relies on the hits coming nearest first.
        if (glm::length(h.point - to) < 0.5f || d < len) {
            hitPoint = h.point;
            return true;
        }
        return false;
    }
    return false;
}

void DrawLine::Spark(engine::Vec3 at, float rate) {
    // linePartRate is the time left before another burst may start. LineParTime counts it down
    // while a stroke is in progress, and calls made before it runs out are dropped.
    if (linePartRate > 0) return;
    linePartRate = rate;
    if (engine::ParticleSystem* ps = linePart.Get()) {
        ps->transform()->SetPosition(at);
        ps->gameObject()->SetActive(true);
        ps->Play();
    }
}

void DrawLine::MouseDown() {
    if (LevelFlow::Instance().DrawLineNum < 1) return;
    ClearAll();
    rt_.value.blueprint = std::make_shared<rope::RopeBlueprint>();
    rope::RopeBlueprint& bp = *rt_.value.blueprint;
    bp.resolution = 1.0f;
    // Control points are stored relative to the rope object, which is placed at the start of the
    // stroke below, so the first one is the origin.
    AddPoint(bp, engine::Vec3(0.0f), "Start");
    engine::Vec3 start = FingerWorldPoint();
    if (PointerRay(kFixMask, hit)) {
        if (engine::Transform* anchor = AnchorOf(hit)) {
            engine::Vec3 a = anchor->position();
            // Only x and y come from the anchor; z stays on the drawing plane, so the rope does
            // not leave it.
            start = {a.x, a.y, start.z};
            MakePartTrigger(anchor, "jiedian");
        }
    }
    engine::Transform* home = transform()->parent();
    engine::GameObject* parent = CloneOf(RopeParent, home);
    engine::GameObject* ropeObj = CloneOf(Rope, home);
    if (!parent || !ropeObj) {
        // Either clone may have failed, so the one that was made is removed. ClearAll has already
        // set down, which must be taken back or the stroke would count as running without a rope.
        if (parent) engine::DestroyImmediate(parent);
        if (ropeObj) engine::DestroyImmediate(ropeObj);
        down = false;
        return;
    }
    mParent = parent->transform();
    if (engine::GameObject* s = engine::GameObject::Find("Solver"))
        parent->transform()->SetParent(s->transform());
    parent->SetActive(true);
    mRope = ropeObj->transform();
    rod = engine::Handle<rope::Rope>(ropeObj->GetComponent<rope::Rope>());
    ropeObj->transform()->SetParent(parent->transform());
    ropeObj->SetActive(true);
    ropeObj->transform()->SetPosition(start);
    auto* att = ropeObj->AddComponent<rope::ParticleAttachment>();
    att->attachmentType = rope::AttachmentType::Static;
    // The rope is pinned to its own transform: the start point stays where the stroke began while
    // the rest of the rope grows.
    att->target = mRope;
    att->particleGroup = bp.groups().front();
    // The first segment is tested like every other: from where the stroke starts.
    mRecordRayPos = start;
    mHasRecordRayPos = true;
}

void DrawLine::LineParTime() {
    if (linePartRate > 0) linePartRate -= engine::Time::deltaTime();
}

void DrawLine::Update() {
    if (!down || end) return;
    LineParTime();
    engine::Vec3 pointer = PointerPosition();
    // The threshold is in screen pixels from the last accepted sample. With mDis at 30, a move of
    // 18 across and 24 down is exactly 30 and passes this test.
    if (glm::length(engine::Vec2(pointer) - engine::Vec2(mRecordPos)) < mDis) return;
    if (!mRope || !rod || !rt_.value.blueprint) return;
    if (!PointerRay(kSampleMask, hit)) return;
    engine::Vec3 v3 = FingerWorldPoint();
    // While the line is stopped no samples are taken. CheckNotTouch clears the flag in a physics
    // step once the way from the line's end to the finger is free.
    if (isObstacle) return;
    // The segment to this point must be clear now, whether or not a physics step ran.
    engine::Vec3 block;
    if (Blocked(mRecordRayPos, v3, block)) {
        StopAt(block, v3);
        return;
    }
    engine::Collider* hitCollider = hit.collider;
    engine::Transform* anchor = AnchorOf(hit);
    AddPaticle(v3);
    mRecordPos = pointer;
    if (hitCollider &&
        hitCollider->gameObject()->layer() == engine::LayerMask::NameToLayer("Fix")) {
        auto* rb = hitCollider->gameObject()->GetComponent<engine::Rigidbody>();
        MakePartTrigger(anchor, "jiedian");
        engine::Handle<engine::Rigidbody> h(rb);
        // Each anchor body is recorded once, in the order touched, since MouseUp makes its hinges
        // from this list. Sampling the same anchor again adds nothing.
        if (rb && std::find(hingeConnects.begin(), hingeConnects.end(), h) == hingeConnects.end()) {
            hingeConnects.push_back(h);
            // Reaching a new anchor ends the stroke by itself, but only when the rope is longer
            // than 1. A shorter rope may still be leaving the anchor it started on, so drawing
            // goes on.
            if (rod->restLength() > 1.0f) {
                isTouchFix = true;
                MouseUp();
            }
        }
    }
}

void DrawLine::FixedUpdate() {
    if (down && !end) CheckNotTouch();
}

// Adds one point and pins it. The point is made local to the rope object, the path is flushed
// before the rope takes the blueprint and resets its particles, and only then is the newest group
// attached. mRecordRayPos moves to the new point, so the next obstacle test starts from the line's
// new end.
void DrawLine::AddPaticle(engine::Vec3 v3) {
    rope::Rope* r = rod.Get();
    engine::Transform* ropeT = mRope.Get();
    if (!r || !ropeT || !rt_.value.blueprint) return;
    rope::RopeBlueprint& bp = *rt_.value.blueprint;
    ++mParticleIndex;
    AddPoint(bp, v3 - ropeT->position(), "Hook end" + std::to_string(mParticleIndex));
    bp.path.FlushEvents();
    r->SetBlueprint(rt_.value.blueprint);
    r->ResetParticles();
    auto* att = ropeT->gameObject()->AddComponent<rope::ParticleAttachment>();
    att->attachmentType = rope::AttachmentType::Static;
    att->target = mRope;
    att->particleGroup = bp.groups().back();
    mRecordRayPos = v3;
    mHasRecordRayPos = true;
    auto atts = ropeT->gameObject()->GetComponents<rope::ParticleAttachment>();
    // Index 1 is the second attachment in the list; it is set to Dynamic on every call, and the
    // others keep the type they have.
    if (atts.size() > 1) atts[1]->attachmentType = rope::AttachmentType::Dynamic;
    Spark(v3, 0.1f);
}

// The stroke ends on the obstacle's surface (a hair before it, so the next test from the
// line's end still sees the obstacle) and the marker shows the blocked part.
void DrawLine::StopAt(engine::Vec3 block, engine::Vec3 finger) {
    // Only the first call of a blocked spell adds a point; later ones just move the marker. If the
    // last point is 0.5 from the obstacle, the factor is 0.01 / 0.5 = 0.02 and the new point lies
    // 0.01 before the surface. Within 0.02 the blocking point itself is used.
    if (!isObstacle) {
        engine::Vec3 back = mRecordRayPos - block;
        float len = glm::length(back);
        AddPaticle(len > 0.02f ? block + back * (0.01f / len) : block);
    }
    isObstacle = true;
    CreatBlckRope(block, finger);
}

void DrawLine::CheckNotTouch() {
    if (!mHasRecordRayPos || !mRope) return;
    // From the line's end: the stroke goes on only once its end sees the finger.
    engine::Vec3 endPos = FingerWorldPoint();
    engine::Vec3 block;
    if (Blocked(mRecordRayPos, endPos, block)) {
        StopAt(block, endPos);
        return;
    }
    // Clearing the flag lets Update sample again, and lets a release snap to an anchor.
    isObstacle = false;
    DestroyBlackRope();
}

// Shows or refreshes the marker between the blocking point and the finger. The clone is placed
// once and then stays put: standing at x = 1, with the block now at 1.5 and the finger at 3, its
// local points are 0.5 and 2. Without a template or a rope component there is no marker, and the
// stroke is unaffected.
void DrawLine::CreatBlckRope(engine::Vec3 startPos, engine::Vec3 endPos) {
    if (!blackRope) {
        engine::GameObject* s = engine::GameObject::Find("Solver");
        engine::GameObject* g = CloneOf(BlackRope, s ? s->transform() : nullptr);
        if (!g) return;
        g->SetActive(true);
        g->transform()->SetPosition(startPos);
        blackRope = engine::Handle<rope::Rope>(g->GetComponent<rope::Rope>());
        if (!blackRope) {
            engine::DestroyImmediate(g);
            return;
        }
    }
    // One blueprint per marker rope, refilled each step; both ends are relative to where the
    // marker stands, so its end is at the finger even after the blocking point moved.
    if (!rt_.value.blackBlueprint)
        rt_.value.blackBlueprint = std::make_shared<rope::RopeBlueprint>();
    rope::RopeBlueprint& bp = *rt_.value.blackBlueprint;
    bp.resolution = 1.0f;
    bp.path.Clear();
    engine::Vec3 at = blackRope->transform()->position();
    AddPoint(bp, startPos - at, "Start");
    AddPoint(bp, endPos - at, "End");
    bp.path.FlushEvents();
    blackRope->SetBlueprint(rt_.value.blackBlueprint);
    blackRope->ResetParticles();
    Spark(endPos, 0.5f);
}

void DrawLine::DestroyBlackRope() {
    if (rope::Rope* r = blackRope.Get()) engine::DestroyImmediate(r->gameObject());
    blackRope = nullptr;
    rt_.value.blackBlueprint.reset();
}

void DrawLine::MouseUp() {
    // No stroke in progress, or the level was rebuilt under it: nothing to finish.
    if (!down || !mParent || !rod || mParent->gameObject()->IsDestroying()) return;
    DestroyBlackRope();
    // Update and FixedUpdate stop from here on, and a second release for the same stroke, such as
    // the finger lifting after an anchor ended it, returns at the check above.
    down = false;
    rope::Rope* r = rod.Get();
    rope::RopeBlueprint& bp = *rt_.value.blueprint;
    // A rope shorter than 1 is thrown away as if nothing had been drawn: no body is made, no
    // stroke is traced and the level does not start. The rope object goes with its parent.
    if (r->restLength() < 1.0f) {
        engine::Destroy(mParent->gameObject());
        mParent = mRope = nullptr;
        rod = nullptr;
        return;
    }
    // A release over an anchor snaps the end onto it, unless an obstacle stands in between.
    if (!isObstacle && PointerRay(kFixMask, hit)) {
        if (engine::Transform* anchor = AnchorOf(hit)) {
            int last = int(bp.groups().size()) - 1;
            // The last point is replaced rather than followed by another one. Its attachments go
            // first, as they pin the group about to be removed. Index 0 is the start of the line
            // and is kept, so a path with nothing else only gains the anchor point.
            if (last > 0) {
                const rope::ParticleGroup* group = bp.groups()[last].get();
                for (auto* a : mRope->gameObject()->GetComponents<rope::ParticleAttachment>())
                    if (a->particleGroup.get() == group) engine::DestroyImmediate(a);
                bp.path.RemoveControlPoint(last);
            }
            engine::Vec3 a = anchor->position();
            AddPaticle({a.x, a.y, FingerWorldPoint().z});
            MakePartTrigger(anchor, "jiedian");
        }
    }
    engine::Handle<DrawLine> self(this);
    // The end flag comes 0.2 s after the release. The tween is tied to this object so that
    // ClearAll can cancel it when a new stroke begins, and the callback holds a handle because the
    // script may be gone by then.
    engine::Tweens::To(0.0f, 1.0f, 0.2f).SetTarget(this).OnComplete([self] {
        if (DrawLine* d = self.Get()) d->end = true;
    });
    engine::Transform* parent = mParent.Get();
    rope::RopeSolver* s = r->solver();
    const std::vector<int>& idx = r->solverIndices();
    int active = r->activeParticleCount();
    // Particle 0 gets no piece. Both limits are needed, since idx is read at i and may differ in
    // size from the active count. Without a solver the pieces are placed at the parent's position.
    for (int i = 1; i < active && i < int(idx.size()); ++i) {
        engine::GameObject* piece = CloneOf(rigItem, parent);
        if (!piece) break;
        piece->transform()->SetPosition(s ? s->GetParticlePosition(idx[i]) : parent->position());
        piece->SetActive(true);
    }
    // Removed at once, so that the template's own body is gone before the line's new one is added.
    if (auto* rr = parent->gameObject()->GetComponent<rope::RopeRigidbody>())
        engine::DestroyImmediate(rr);
    if (auto* rb = parent->gameObject()->GetComponent<engine::Rigidbody>())
        engine::DestroyImmediate(rb);
    auto* body = parent->gameObject()->AddComponent<engine::Rigidbody>();
    body->SetMass(20);
    body->SetAngularDrag(0);
    body->SetMaxDepenetrationVelocity(0);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    auto hinge = [&](engine::Rigidbody* to, engine::Transform* at) {
        auto* j = parent->gameObject()->AddComponent<engine::HingeJoint>();
        j->connectedBody = engine::Handle<engine::Rigidbody>(to);
        // The pieces are direct children of the parent, so their local position is already in the
        // space of the body that carries the joint.
        j->SetAnchor(at ? at->localPosition() : engine::Vec3(0.0f));
        j->SetAxis({0, 0, 1});
        if (to) MakePartTrigger(to->transform()->parent(), "dizuo");
    };
    // The rope was put under this parent in MouseDown, so there is a child to read even if no
    // piece could be cloned.
    engine::Transform* first = parent->GetChild(0);
    engine::Transform* lastChild = parent->GetChild(parent->childCount() - 1);
    switch (hingeConnects.size()) {
        case 1:
            // With a single anchor, isTouchFix tells which end it holds: set, the stroke ran into
            // the anchor at its finish, so the hinge goes to the last child; otherwise it goes to
            // the first.
            hinge(hingeConnects[0].Get(), isTouchFix ? lastChild : first);
            break;
        case 2:
            hinge(hingeConnects[0].Get(), first);
            hinge(hingeConnects[1].Get(), lastChild);
            break;
        default:
            // No anchor, or more than two (no joint could hold them all): the line moves in
            // its plane and turns only about Z.
            body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                                 engine::RigidbodyConstraints::FreezeRotationX |
                                 engine::RigidbodyConstraints::FreezeRotationY);
            break;
    }
    // Reported after the hinges are made, because hingeCount reads the joints on the parent.
    ReportStroke();
    CheckProp();
}

int DrawLine::hingeCount() const {
    engine::Transform* p = mParent.Get();
    return p ? int(p->gameObject()->GetComponents<engine::HingeJoint>().size()) : 0;
}

// The length is rounded to three decimals, so 3.14159 becomes 3142 / 1000 = 3.142 in the trace.
void DrawLine::ReportStroke() {
    rope::Rope* r = rod.Get();
    Trace::Write(
        "stroke",
        {{"points", rt_.value.blueprint ? rt_.value.blueprint->path.ControlPointCount() : 0},
         {"hinges", hingeCount()},
         {"length", r ? std::round(double(r->restLength()) * 1000) / 1000 : 0.0}});
}

void DrawLine::CheckProp() {
    // A scene reference cannot point into a layout made at run time: every fan of the
    // current layout starts with the line.
    if (engine::Transform* f = fengshanProp.Get())
        if (auto* fan = f->gameObject()->GetComponent<FengShan>()) fan->isStart = true;
    if (engine::Transform* layout = LevelFlow::Instance().LevelPrefab.Get())
        for (FengShan* fan : layout->gameObject()->GetComponentsInChildren<FengShan>(true))
            fan->isStart = true;
    // Called last, when the fans are already marked as started.
    LevelFlow::Instance().LevelStart();
}

// Begins a stroke rather than merely clearing one: it leaves down true. Solver collisions are
// switched off for drawing, and the change is pushed to the solver explicitly. Killing the tweens
// keeps the previous stroke's delayed end from closing the new one.
void DrawLine::ClearAll() {
    if (rope::RopeSolver* s = solver.Get()) {
        s->collisionConstraintParameters.enabled = false;
        s->PushSolverParameters();
    }
    mParticleIndex = 0;
    down = true;
    end = isTouchFix = isObstacle = false;
    linePartRate = 0;
    mRecordRayPos = engine::Vec3(0.0f);
    mHasRecordRayPos = false;
    hingeConnects.clear();
    engine::Tweens::Kill(this);
    DestroyRope();
}

void DrawLine::DestroyRope() {
    if (engine::Transform* r = mRope.Get()) engine::Destroy(r->gameObject());
    if (engine::Transform* p = mParent.Get()) engine::Destroy(p->gameObject());
    // The handles are dropped right away, so the code that follows cannot pick up objects already
    // marked for destruction.
    mRope = mParent = nullptr;
    rod = nullptr;
    DestroyBlackRope();
}

}  // namespace game
