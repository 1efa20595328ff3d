/*
 * Plays press, move and release on a rope-drawing component and checks the path it records, the
 * objects it clones and pins, and its delayed finish. Finger() injects a pointer event and runs a
 * frame, while MouseDown() and MouseUp() are called on the component directly, so the pointer is
 * placed before the first stroke starts. MouseDown() clones the templates and begins the path,
 * frames with a moved finger over the surface add points, and MouseUp() closes the path and starts
 * the 0.2 s wait after which end is set.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/drawing/game_touch_event.h"
#include "rope/particle_attachment.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::InputEventType;
using engine::Vec3;
using game::GameTouchEvent;

// A camera 10 units before the drawing plane z = 0, a drawing surface on layer 9 there, the
// rope solver, and the two templates the prototype clones.
class HookRope : public test::GameFixture {
  protected:
    // The hook is created last because it needs the solver and both templates. Its references are
    // in place before the first frame runs.
    void SetUp() override {
        GameFixture::SetUp();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>();

        surface = GameObject::Create("Board");
        surface->SetLayer(9);
        surface->AddComponent<engine::BoxCollider>()->SetSize({40, 40, 0.1f});

        auto* solverObj = GameObject::Create("Solver");
        solver = solverObj->AddComponent<rope::RopeSolver>();

        auto* level = GameObject::Create("Level");
        auto* sphere = GameObject::Create("SphereTemplate", level->transform());
        // The template stays inactive, while the clone made from it is expected to be active once
        // a stroke starts.
        sphere->SetActive(false);
        sphere->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        auto* ropeTmpl = GameObject::Create("RopeTemplate", level->transform());
        ropeTmpl->SetActive(false);
        ropeTmpl->AddComponent<rope::Rope>();
        ropeTmpl->AddComponent<rope::ParticleAttachment>();

        hook = GameObject::Create("Hook", level->transform())->AddComponent<GameTouchEvent>();
        hook->Sphere = sphere->transform();
        hook->Rope = ropeTmpl->transform();
        hook->solver = solver;
        engine.RunFrames(1);
    }
    // Moves the finger to screen pixel (x, 480) and runs a frame; the screen centre (270, 480)
    // is the world origin.
    void Finger(float x, InputEventType type = InputEventType::Move) {
        // The event is injected before the frame runs, so the component has handled the new
        // position when the caller starts checking.
        engine::Input::Get().Inject(InputEvent::Pointer(type, {x, 480}));
        engine.RunFrames(1);
    }
    // Reads through the blueprint, which is null until a stroke has begun, so call it after
    // MouseDown().
    std::vector<std::string> PathNames() const {
        std::vector<std::string> names;
        for (const auto& p : hook->blueprint->path.points()) names.push_back(p.name);
        return names;
    }

    GameObject* surface = nullptr;
    rope::RopeSolver* solver = nullptr;
    GameTouchEvent* hook = nullptr;
};

TEST_F(HookRope, GrowsFromItsAnchorAndOnReleaseClosesBackToItsStart) {
    Finger(270, InputEventType::Down);
    hook->MouseDown();
    EXPECT_EQ(GameTouchEvent::Instance.Get(), hook);
    ASSERT_TRUE(hook->mSphere && hook->mRope && hook->rope);
    EXPECT_TRUE(hook->mSphere->gameObject()->activeSelf());
    EXPECT_TRUE(hook->mSphere->gameObject()->GetComponent<rope::RopeCollider>());
    EXPECT_EQ(hook->mRope->parent(), solver->transform());
    // The camera looks from z = -10, so the rope starts 0.2 behind the drawing plane.
    EXPECT_NEAR(glm::distance(hook->mRope->position(), Vec3(0, 0, 0.2f)), 0, 1e-3f);
    // Collisions are off while the rope is being drawn; the release below turns them on again.
    EXPECT_FALSE(solver->collisionsApplied());
    auto* pin = hook->mRope->gameObject()->GetComponent<rope::ParticleAttachment>();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->target, hook->mSphere);
    EXPECT_EQ(pin->particleGroup, hook->blueprint->groups().front());

    engine.RunFrames(2);  // the finger has not moved: no point of no length
    Finger(324);
    Finger(378);
    // The position repeats, so three moves leave two "Hook end" points.
    Finger(378);
    EXPECT_EQ(PathNames(), (std::vector<std::string>{"Start", "Hook end", "Hook end"}));
    // The 10 is the distance from the camera to the plane z = 0, which makes the pixel map to a
    // point on that plane.
    float fingerX = engine::Camera::main()->ScreenToWorldPoint({378, 480, 10}).x;
    EXPECT_NEAR(hook->blueprint->path.points().back().position.x, fingerX, 1e-3f);
    EXPECT_GT(hook->rope->activeParticleCount(), 5);

    hook->MouseUp();
    EXPECT_FALSE(hook->down);
    EXPECT_TRUE(solver->collisionsApplied());
    EXPECT_EQ(PathNames(), (std::vector<std::string>{"Start", "Hook end", "Hook end", "End"}));
    // The closing point is the stroke's origin, although the finger was lifted at pixel 378.
    EXPECT_EQ(hook->blueprint->path.points().back().position, Vec3(0, 0, 0));
    // The first pin holds the front group to the sphere. The release adds a second one that ties
    // the last group to the rope's own transform.
    auto pins = hook->mRope->gameObject()->GetComponents<rope::ParticleAttachment>();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[1]->target, hook->mRope);
    EXPECT_EQ(pins[1]->attachmentType, rope::AttachmentType::Static);
    EXPECT_EQ(pins[1]->particleGroup, hook->blueprint->groups().back());

    // At 0.01 s a frame this is 0.25 s.
    engine.RunFrames(25);  // past the 0.2 s end
    EXPECT_TRUE(hook->end);
    // The rope's end is held back at its start, beside the anchor body.
    rope::Rope* r = hook->rope.Get();
    int last = r->activeParticleCount() - 1;
    // The rope counts its own particles from 0; solverIndices() turns that number into the
    // solver's index, which the position lookup needs.
    Vec3 endAt = solver->GetParticlePosition(r->solverIndices()[size_t(last)]);
    EXPECT_NEAR(glm::distance(endAt, hook->mRope->position()), 0, 0.05f);
    Finger(500);  // finished: no more growth
    EXPECT_EQ(PathNames().size(), 4u);
}

TEST_F(HookRope, AStrokeNeverOverTheSurfaceIsStartAndEndOnly) {
    // Removed at once, so not even the first frame finds a surface under the finger. The moves
    // below then add no points.
    engine::DestroyImmediate(surface);
    Finger(270, InputEventType::Down);
    hook->MouseDown();
    Finger(324);
    Finger(378);
    hook->MouseUp();
    EXPECT_EQ(PathNames(), (std::vector<std::string>{"Start", "End"}));
}

TEST_F(HookRope, ANewStrokeReplacesTheAnchorAndRopeOfTheLast) {
    Finger(270, InputEventType::Down);
    hook->MouseDown();
    // Handles can still be asked whether their object exists after it has been destroyed, which
    // raw pointers cannot.
    engine::Handle<engine::Transform> firstSphere = hook->mSphere, firstRope = hook->mRope;
    Finger(324);
    hook->MouseUp();
    hook->MouseDown();
    engine.RunFrames(1);
    EXPECT_FALSE(firstSphere);
    EXPECT_FALSE(firstRope);
    EXPECT_TRUE(hook->mSphere && hook->mRope);
}

TEST_F(HookRope, AReleaseWithoutAStrokeDoesNothing) {
    hook->MouseUp();  // before any stroke: no blueprint, no rope
    EXPECT_FALSE(hook->blueprint);
    // No tween on the hook means that the release started no end timer.
    EXPECT_FALSE(engine::Tweens::IsTweening(hook));
    Finger(270, InputEventType::Down);
    hook->MouseDown();
    Finger(324);
    hook->MouseUp();
    hook->MouseUp();  // a second release adds no second end nor a further pin
    EXPECT_EQ(PathNames(), (std::vector<std::string>{"Start", "Hook end", "End"}));
    EXPECT_EQ(hook->mRope->gameObject()->GetComponents<rope::ParticleAttachment>().size(), 2u);
}

TEST_F(HookRope, AStrokeStartedSoonAfterAReleaseIsNotEndedByItsTimer) {
    Finger(270, InputEventType::Down);
    hook->MouseDown();
    Finger(324);
    hook->MouseUp();
    engine.RunFrames(10);  // 0.1 s: the first stroke's end is still pending
    hook->MouseDown();
    // With the ten frames before the second press this makes 0.3 s since the release, past the
    // first timer's 0.2 s. The second stroke is still held, so end must stay false.
    engine.RunFrames(20);  // past the moment it would have come
    EXPECT_FALSE(hook->end);
    // The new stroke still grows, and its path holds nothing from the first one.
    Finger(378);
    EXPECT_EQ(PathNames(), (std::vector<std::string>{"Start", "Hook end"}));
}

}  // namespace
