// The line: strokes through the touch window on real layouts, real rope and real physics.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "game/pieces/reference_stroke.h"
#include "rope/particle_attachment.h"
#include "rope/rope.h"
#include "tests/game/line_test_support.h"

using namespace game;

namespace {

class DrawLineTest : public test::LineFixture {};

// Half extents of the obstacle's box collider.
engine::Vec3 HalfSize(engine::Transform* box) {
    return box->gameObject()->GetComponent<engine::BoxCollider>()->size() * 0.5f;
}

// Distance from `p` to the obstacle's box in the drawing plane (0 inside).
float OutsideBox(engine::Transform* box, engine::Vec3 p, float& alongX) {
    engine::Vec3 c = box->position(), h = HalfSize(box);
    engine::Vec3 d = glm::max(glm::abs(p - c) - h, engine::Vec3(0.0f));
    alongX = p.x - c.x;
    return glm::length(engine::Vec2(d));
}

struct CrossCase {
    const char* name;
    float step;       // screen pixels per move; large: the first segment already crosses
    float fixedStep;  // seconds; long: no physics step runs while the finger crosses
};
void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << c.name;
}
class StrokeThroughObstacle : public test::LineFixture,
                              public ::testing::WithParamInterface<CrossCase> {};

TEST_P(StrokeThroughObstacle, StopsOnItsSurfaceAndReleasingOverAnAnchorDoesNotSnapThrough) {
    BootOn(3);  // Level_3: a "NoLine" block under the straight path between the anchors
    engine::Transform* block = Layout("Obstacle");
    ASSERT_TRUE(block && block->gameObject()->CompareTag("NoLine"));
    engine::Vec3 a = Layout("AnchorA")->position(), b = Layout("AnchorB")->position();
    // From just left of the block, straight through it and on to the far anchor.
    engine::Vec3 from = block->position() + engine::Vec3(-1.9f, 0.05f, 0);
    from.z = a.z;
    engine::Vec3 past = block->position() + engine::Vec3(1.9f, 0.05f, 0);
    past.z = a.z;
    engine::Time::SetFixedDeltaTime(GetParam().fixedStep);
    Stroke({from, past, b}, false, GetParam().step);
    engine::Time::SetFixedDeltaTime(0.02f);
    engine.RunFrames(2);
    EXPECT_TRUE(line().isObstacle);
    ASSERT_TRUE(line().blackRope);
    // The marker rope runs from the obstacle to the finger.
    const auto& marker = line().blackRope->blueprint()->path.points();
    ASSERT_EQ(marker.size(), 2u);
    engine::Vec3 markerEnd = line().blackRope->transform()->position() + marker[1].position;
    EXPECT_LT(glm::length(engine::Vec2(markerEnd - b)), 0.05f);
    std::vector<engine::Vec3> pts = Points();
    ASSERT_GE(pts.size(), 2u);
    for (engine::Vec3 p : pts) {
        float along = 0;
        float out = OutsideBox(block, p, along);
        EXPECT_LT(along, HalfSize(block).x + 0.01f)
            << "a point past the obstacle at " << p.x << ", " << p.y;
        (void)out;
    }
    float along = 0;
    EXPECT_LT(OutsideBox(block, pts.back(), along), 0.05f) << "the stroke ends on the surface";
    Send(engine::InputEventType::Up, b);
    EXPECT_FALSE(line().down);
    EXPECT_FALSE(line().blackRope);
    EXPECT_EQ(line().hingeCount(), 0);
    ASSERT_FALSE(Points().empty()) << "the line (longer than 1) is kept";
    EXPECT_GT(glm::length(engine::Vec2(Points().back() - b)), 1.0f) << "no snap through the block";
}

INSTANTIATE_TEST_SUITE_P(Moves, StrokeThroughObstacle,
                         ::testing::Values(CrossCase{"step by step", 34, 0.02f},
                                           CrossCase{"first segment jumps across", 400, 0.02f},
                                           CrossCase{"jump across between physics steps", 400, 5}));

struct HingeCase {
    const char* name;
    std::vector<const char*> via;  // anchors or "free:x,y" offsets from AnchorB
    int joints;
    int constraints;
};
void PrintTo(const HingeCase& c, std::ostream* os) {
    *os << c.name;
}
class StrokeHinges : public test::LineFixture, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(StrokeHinges, AnchorsTheStrokeTouchedHoldTheLine) {
    BootOn(1);
    engine::Transform* layout = LevelManager::Instance().LevelPrefab.Get();
    // A third anchor close to the first, for the stroke that touches three.
    engine::GameObject* extra = engine::Instantiate(Layout("AnchorA")->gameObject(), layout);
    extra->SetName("AnchorC");
    // Off the path from A to B, within a rope length of 1 from A.
    extra->transform()->SetPosition(Layout("AnchorA")->position() + engine::Vec3(0.2f, 0.55f, 0));
    engine.RunFrames(1);
    std::vector<engine::Vec3> pts;
    for (const char* v : GetParam().via) {
        std::string s(v);
        if (s.rfind("free:", 0) == 0) {
            float x = 0, y = 0;
            std::sscanf(v + 5, "%f,%f", &x, &y);
            pts.push_back(Layout("AnchorB")->position() + engine::Vec3(x, y, 0));
        } else {
            pts.push_back(Layout(v)->position());
        }
    }
    Stroke(pts);
    ASSERT_TRUE(line().mParent);
    engine::GameObject* body = line().mParent->gameObject();
    auto joints = body->GetComponents<engine::HingeJoint>();
    EXPECT_EQ(int(joints.size()), GetParam().joints);
    ASSERT_TRUE(body->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(body->GetComponent<engine::Rigidbody>()->constraints(), GetParam().constraints);
    EXPECT_EQ(LevelManager::Instance().DrawLineNum, 0);
    // One pin per point of the path: a point snapped onto an anchor took its pin with it.
    auto pins = line().mRope->gameObject()->GetComponents<rope::ParticleAttachment>();
    const auto& groups = line().blueprint()->groups();
    ASSERT_EQ(pins.size(), groups.size());
    for (size_t i = 0; i < pins.size(); ++i) EXPECT_EQ(pins[i]->particleGroup, groups[i]) << i;
    engine.RunFrames(20);
    for (auto* j : joints) EXPECT_TRUE(j->isActive());
    if (GetParam().joints > 0) {
        // The hinged end stays on its anchor while the balls load the line.
        engine::Transform* last = line().mParent->GetChild(line().mParent->childCount() - 1);
        EXPECT_LT(glm::length(last->position() - Layout("AnchorB")->position()), 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrokeHinges,
    ::testing::Values(HingeCase{"free space to an anchor", {"free:-2,1.2", "AnchorB"}, 1, 8},
                      HingeCase{"anchor to anchor", {"AnchorA", "AnchorB"}, 2, 8},
                      HingeCase{"no anchor", {"free:-2,1.2", "free:-1.2,-0.9"}, 0, 56},
                      HingeCase{"three anchors", {"AnchorA", "AnchorC", "AnchorB"}, 0, 56}));

TEST_F(DrawLineTest, TheArmedLineAfterAssemblyIsInert) {
    BootOn(1);
    LevelManager& lm = LevelManager::Instance();
    line().MouseUp();     // a touch end without a begin
    engine.RunFrames(3);  // frames without a touch
    EXPECT_EQ(lm.DrawLineNum, 1);
    EXPECT_TRUE(lm.Rongqi->gameObject()->activeSelf());
    // A rebuild in place while a stroke is drawn: the old stroke never lands on the new level.
    engine::Vec3 a = Layout("AnchorA")->position(), b = Layout("AnchorB")->position();
    Stroke({a, (a + b) * 0.5f}, false);
    ASSERT_TRUE(line().mRope);
    lm.ResetLevelData();
    Send(engine::InputEventType::Move, b);
    Send(engine::InputEventType::Up, b);
    engine.RunFrames(2);
    EXPECT_EQ(lm.DrawLineNum, 1);
    EXPECT_TRUE(lm.Rongqi->gameObject()->activeSelf());
    EXPECT_FALSE(line().mParent);
    // And the next stroke on the new level works.
    Stroke({a, b});
    EXPECT_EQ(line().hingeCount(), 2);
    EXPECT_EQ(lm.DrawLineNum, 0);
}

}  // namespace
