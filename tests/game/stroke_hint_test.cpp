// The ghost finger of the first levels: where it shows, that it traces the reference stroke
// without taking a touch, and that a kept stroke ends it for good.
#include <gtest/gtest.h>

#include <filesystem>
#include "engine/prefs/prefs.h"
#include "game/drawing/stroke_hint.h"
#include "game/pieces/reference_stroke.h"
#include "tests/game/line_test_support.h"
#include "uikit/ggraph.h"

using namespace game;

namespace {

class StrokeHintTest : public test::LineFixture {
  protected:
    static StrokeHint* hint() {
        engine::GameObject* g = engine::GameObject::Find("Drawing/StrokeHint");
        return g ? g->GetComponent<StrokeHint>() : nullptr;
    }
    // True when the ring shows in any of the next `frames` frames (it hides between passes).
    bool ShowsWithin(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrames(1);
            if (hint() && hint()->showing()) return true;
        }
        return false;
    }
};

struct WhereCase {
    int level;
    bool kept;
    bool shows;
};
void PrintTo(const WhereCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.kept ? ", a stroke kept before" : "");
}
class HintLevels : public StrokeHintTest, public ::testing::WithParamInterface<WhereCase> {};

TEST_P(HintLevels, ShowsOnTheFirstTwoLevelsUntilAStrokeWasKept) {
    if (GetParam().kept) engine::Prefs::SetInt(StrokeHint::kKeptKey, 1);
    BootOn(GetParam().level);
    ASSERT_TRUE(hint());
    EXPECT_EQ(ShowsWithin(400), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Table, HintLevels,
                         ::testing::Values(WhereCase{1, false, true}, WhereCase{2, false, true},
                                           WhereCase{3, false, false}, WhereCase{1, true, false},
                                           WhereCase{2, true, false}));

TEST_F(StrokeHintTest, TracesTheStrokeTakesNoTouchAndEndsOnceAStrokeIsKept) {
    BootOn(1);
    ASSERT_TRUE(ShowsWithin(400));
    uikit::GGraph* ring = hint()->ring();
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->touchable());
    // Every place the ring passes lies on the reference stroke (screen space, root units).
    auto* ref = LevelManager::Instance().LevelPrefab->gameObject()->GetComponent<ReferenceStroke>();
    ASSERT_TRUE(ref);
    uikit::GRoot& root = uikit::GRoot::Get();
    std::vector<engine::Vec2> path;
    for (const engine::Vec3& p : ref->points) {
        engine::Vec2 s = Screen(p);
        path.push_back(root.ScreenToRoot({s.x, root.screenSize().y - s.y}));
    }
    float travelled = 0;
    engine::Vec2 first = ring->xy();
    for (int i = 0; i < 200; ++i) {
        engine.RunFrames(1);
        if (!hint()->showing()) continue;
        engine::Vec2 at = ring->xy();
        travelled = std::max(travelled, glm::length(at - first));
        float best = 1e9f;
        for (size_t k = 1; k < path.size(); ++k) {
            engine::Vec2 a = path[k - 1], b = path[k];
            float t = std::clamp(glm::dot(at - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            best = std::min(best, glm::length(at - (a + (b - a) * t)));
        }
        EXPECT_LT(best, 2.0f) << "frame " << i;
    }
    EXPECT_GT(travelled, 200.0f) << "the ring moves along the stroke";
    // The first touch of a stroke hides it; the kept stroke is stored and ends it for good.
    engine::Vec3 a = Layout("AnchorA")->position(), b = Layout("AnchorB")->position();
    Send(engine::InputEventType::Down, a);
    EXPECT_FALSE(hint()->showing());
    for (int k = 1; k <= 12 && line().down; ++k)
        Send(engine::InputEventType::Move, a + (b - a) * (float(k) / 12.0f));
    Send(engine::InputEventType::Up, b);
    EXPECT_EQ(LevelManager::Instance().DrawLineNum, 0);
    EXPECT_EQ(engine::Prefs::GetInt(StrokeHint::kKeptKey, 0), 1);
    LevelManager::Instance().ResetLevelData();
    EXPECT_FALSE(ShowsWithin(400));
}

}  // namespace
