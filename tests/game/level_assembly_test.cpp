// Level assembly on the real game scene and content: the level number wraps over the table,
// one layout with its 50 balls, the boss gallery's labels.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/material.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/world_text.h"
#include "game/content/level_config.h"
#include "game/core/local_data.h"
#include "game/fight/boss_entity.h"
#include "game/level/level_manager.h"
#include "game/pieces/shpere_item.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

// Builds levels in a booted game scene and checks what each build leaves there: the row's layout
// and boss, the balls at the spawn point, the fight's actors and the pedestal labels. SetUp boots
// the game for each test; Build can then run several times in one test, each build replacing the
// last in the same scene. Results are read from the LevelManager singleton and from scene objects
// found by path. Replaced layouts leave only at the end of a frame, so checks on what remains must
// run a frame first.
class LevelAssembly : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot(40);
    }
    void Build(int level) {
        // The level reaches the reset only through LocalData, so it must be stored first.
        LocalData::Instance().SetLevel(level);
        LevelManager::Instance().ResetLevelData();
    }
    static LevelManager& lm() { return LevelManager::Instance(); }
};

struct WrapCase {
    int level;
    const char* id;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case reads "level 43 -> row 1"
// instead of raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << "level " << c.level << " -> row " << c.id;
}

class LevelIdWrap : public LevelAssembly, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LevelIdWrap, BuildsTheLayoutAndBossOfTheWrappedRow) {
    Build(GetParam().level);
    EXPECT_EQ(lm().GetCurLevelId(), GetParam().id);
    const Level_ConfigData* row = Level_Config::Get(GetParam().id);
    ASSERT_TRUE(row);
    ASSERT_TRUE(lm().LevelPrefab);
    EXPECT_EQ(lm().LevelPrefab->gameObject()->name(), row->DrowPerfab);
    ASSERT_TRUE(lm().Boss);
    EXPECT_EQ(lm().Boss->gameObject()->name(), row->BossPerfab);
    EXPECT_TRUE(lm().Boss->gameObject()->GetComponent<BossEntity>());
}

// The expected id is (level - 1) % 42 + 1: 43 gives 0 + 1 = 1, and 84 gives 41 + 1 = 42. The
// multiples of 42 guard against a plain remainder, which would ask for row 0.
INSTANTIATE_TEST_SUITE_P(Table, LevelIdWrap,
                         ::testing::Values(WrapCase{1, "1"}, WrapCase{42, "42"}, WrapCase{43, "1"},
                                           WrapCase{84, "42"}, WrapCase{85, "1"}));

TEST_F(LevelAssembly, OneLayoutWithFiftyBallsOfTheAllowedLooks) {
    Build(3);
    engine.RunFrames(1);  // the old layout goes at the end of the frame
    Build(5);
    engine::Vec3 spawn = lm().StartPos->position();
    ASSERT_TRUE(lm().StartPos);
    ASSERT_EQ(lm().StartPos->childCount(), 50);
    std::set<std::string> mats(lm().mats.begin(), lm().mats.end());
    std::set<int> scales;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* ball = lm().StartPos->GetChild(i)->gameObject();
        auto* item = ball->GetComponent<ShpereItem>();
        ASSERT_TRUE(item);
        EXPECT_TRUE(ball->activeSelf());
        EXPECT_TRUE(mats.count(item->matName)) << item->matName;
        auto* r = ball->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r);
        // Ties the name stored on the ball to the material it is drawn with, so the two cannot
        // drift apart.
        EXPECT_EQ(r->sharedMaterial(),
                  engine::Resources::Load<engine::Material>("Material/sphere/" + item->matName));
        float s = ball->transform()->localScale().x;
        // Rounding keeps a scale just under its tenth in place: 1.0999999 becomes 11, where
        // truncation would give 10. The next check then rejects scales off the grid of tenths.
        int tenth = int(std::lround(s * 10));
        EXPECT_NEAR(s, tenth / 10.0f, 1e-4f);
        EXPECT_TRUE(tenth >= 8 && tenth <= 12) << s;
        scales.insert(tenth);
        // No frame has run since the build, so physics has not yet moved the balls from where they
        // were placed.
        engine::Vec3 d = ball->transform()->position() - spawn;
        EXPECT_LE(std::abs(d.x), 0.3f + 1e-4f);
        EXPECT_LE(std::abs(d.y), 0.5f + 1e-4f);
        EXPECT_NEAR(d.z, 0, 1e-4f);
    }
    // With equally likely sizes, the chance that one is missing is about 5 * 0.8^50, or 7 in
    // 100,000.
    EXPECT_EQ(scales.size(), 5u);  // fifty draws of five sizes: every size shows up
    // Lets level 3's replaced objects go before the children are counted.
    engine.RunFrames(1);
    engine::GameObject* parent = engine::GameObject::Find("LevelParent");
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0), lm().LevelPrefab.Get());
    EXPECT_EQ(engine::GameObject::Find("Fight/People")->transform()->childCount(), 1);
    EXPECT_EQ(engine::GameObject::Find("Fight/Boss")->transform()->childCount(), 1);
    // The sword points hold the player's two fresh parts and their labels, nothing else.
    for (const char* point : {"Position/Jb_Point", "Position/Js_Point"}) {
        engine::Transform* t = engine::GameObject::Find(point)->transform();
        EXPECT_EQ(t->childCount(), 2) << point;
        EXPECT_TRUE(t->Find("Txt")->gameObject()->activeSelf()) << point;
    }
}

TEST_F(LevelAssembly, TheRowsEffectLightsTheFightBosssBlade) {
    Build(3);  // row 3: Effect1
    const Level_ConfigData* row = Level_Config::Get("3");
    ASSERT_EQ(row->Effect, "Effect1");
    engine::Transform* blade = nullptr;
    // The callback answers true until it has a match and false from then on, so the search can end
    // at the first blade.
    lm().Boss->gameObject()->Walk(true, [&](const engine::GameObject& g) {
        if (g.name() == row->SwordPerfab_1) blade = g.transform();
        return !blade;
    });
    ASSERT_TRUE(blade) << "the blade sits in the boss's hand";
    EXPECT_TRUE(blade->Find("Effect1")->gameObject()->activeSelf());
    EXPECT_FALSE(blade->Find("Effect2")->gameObject()->activeSelf());
    auto* r = blade->gameObject()->GetComponent<engine::MeshRenderer>();
    // Slot 1 is read next, so the blade needs at least two materials.
    ASSERT_GE(r->materialCount(), 2);
    EXPECT_EQ(r->GetMaterial(1),
              engine::Resources::Load<engine::Material>("Material/EffectSword/Effect1"));
}

TEST_F(LevelAssembly, PedestalLabelsShowTheComingBosses) {
    struct Row {
        int level;
        std::vector<const char*> labels;  // per pedestal; null: switched off
    } rows[] = {
        {1, {"Lv.3", "Lv.7", "Lv.12", "Lv.17", "Lv.22"}},
        {40, {"Lv.42", nullptr, nullptr, nullptr, nullptr}},
        {1, {"Lv.3", "Lv.7", "Lv.12", "Lv.17", "Lv.22"}},  // and back: every pedestal again
    };
    engine::Transform* peds = nullptr;
    for (const Row& row : rows) {
        Build(row.level);
        peds = engine::GameObject::Find("Fight/Dizuo")->transform();
        // Switched-off pedestals stay in the scene, so the count is 5 at level 40 too and index i
        // keeps matching labels[i].
        ASSERT_EQ(peds->childCount(), 5);
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* p = peds->GetChild(i)->gameObject();
            SCOPED_TRACE("level " + std::to_string(row.level) + " pedestal " + std::to_string(i));
            EXPECT_EQ(p->activeSelf(), row.labels[i] != nullptr);
            if (!row.labels[i]) continue;
            ++shown;
            EXPECT_EQ(p->transform()
                          ->Find("Label")
                          ->gameObject()
                          ->GetComponent<engine::WorldText>()
                          ->text(),
                      row.labels[i]);
        }
        // The idle bosses must number 5, then 1, then 5. No frame runs between these builds, so
        // those of the previous level must be out of this parent as soon as the build returns.
        EXPECT_EQ(engine::GameObject::Find("IdelBoss")->transform()->childCount(), shown);
    }
}

}  // namespace
