// The staging between the ball phase and the fight: steps swapping the sword parts grade by
// grade, the merge, the weapon into the hand and the run that starts the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/update_config.h"
#include "game/fight/sword_parts.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/shpere_item.h"
#include "tests/game/fight_support.h"

using namespace game;

namespace {

struct SwapCase {
    int attackSteps, speedSteps;
    int attGrade, speedGrade;  // stored
};
void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.attackSteps + c.speedSteps << " steps (" << c.attackSteps << " attack, stored "
        << c.attGrade << "/" << c.speedGrade << ")";
}

class Staging : public test::FightFixture {
  protected:
    static BoxEntity* Box(engine::Transform* t) {
        engine::Transform* c = t ? t->Find("Box/Cube") : nullptr;
        return c ? c->gameObject()->GetComponent<BoxEntity>() : nullptr;
    }
    // Boots and fills the boxes with collected steps as the ball phase would have.
    void Collect(int level, int attack, int speed) {
        BootOn(level);
        BoxEntity* a = Box(lm().AttckTrans.Get());
        BoxEntity* s = Box(lm().SpeedTrans.Get());
        ASSERT_TRUE(a && s);
        a->powerNum = attack;
        s->powerNum = speed;
        for (int i = 0; i < attack; ++i) lm().SetPowerData(BoxKind::Attack);
        for (int i = 0; i < speed; ++i) lm().SetPowerData(BoxKind::Speed);
    }
    struct Swap {
        std::string name;
        float t;
    };
    // Runs `seconds` from the end of the level timer, noting every new blade and hilt.
    void Run(float seconds, std::vector<Swap>& blades, std::vector<Swap>& hilts) {
        lm().FightTime();
        // By object id: a new part may take the memory of the one it replaced.
        engine::ObjectId js = lm().JsPrefab.Id(), jb = lm().JbPrefab.Id();
        for (int f = 1; f <= int(seconds * 100); ++f) {
            engine.RunFrames(1);
            engine::Transform* nj = lm().JsPrefab.Get();
            engine::Transform* nb = lm().JbPrefab.Get();
            if (nj && lm().JsPrefab.Id() != js)
                blades.push_back({nj->gameObject()->name(), f * 0.01f});
            if (nb && lm().JbPrefab.Id() != jb)
                hilts.push_back({nb->gameObject()->name(), f * 0.01f});
            js = lm().JsPrefab.Id();
            jb = lm().JbPrefab.Id();
        }
    }
    static std::string Blade(int g) {
        return SwordPartName(Update_Config::GetAll(), SwordSlot::Blade, g);
    }
    static std::string Hilt(int g) {
        return SwordPartName(Update_Config::GetAll(), SwordSlot::Hilt, g);
    }
};

class GradeSwaps : public Staging, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(GradeSwaps, EveryStepShowsTheNextGradesPartAndTheFightStarts) {
    const SwapCase& c = GetParam();
    LocalData::Instance().SetAttGrade(c.attGrade);
    LocalData::Instance().SetSpeedGrade(c.speedGrade);
    Collect(5, c.attackSteps, c.speedSteps);
    engine::Transform* layout = lm().LevelPrefab.Get();
    ASSERT_TRUE(layout);
    std::vector<Swap> blades, hilts;
    Run(12, blades, hilts);
    ASSERT_EQ(int(blades.size()), c.attackSteps);
    ASSERT_EQ(int(hilts.size()), c.speedSteps);
    for (int i = 0; i < c.attackSteps; ++i)
        EXPECT_EQ(blades[size_t(i)].name, Blade(std::min(c.attGrade + i + 1, 50))) << i;
    for (int i = 0; i < c.speedSteps; ++i)
        EXPECT_EQ(hilts[size_t(i)].name, Hilt(std::min(c.speedGrade + i + 1, 50))) << i;
    EXPECT_EQ(lm().mAttackGrade, c.attackSteps);
    EXPECT_EQ(lm().mSpeedGrade, c.speedSteps);
    // The merged weapon is in the player's hand, the level is gone, the fight is on.
    WeaponParent* hand = WeaponParent::Instance.Get();
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->transform()->IsChildOf(player()->transform()));
    ASSERT_GE(hand->transform()->childCount(), 1);
    engine::Transform* w = hand->transform()->GetChild(hand->transform()->childCount() - 1);
    EXPECT_EQ(w->childCount() >= 2, true);
    EXPECT_NEAR(glm::length(w->localPosition()), 0, 1e-4);
    EXPECT_FALSE(lm().LevelPrefab.Get());
    engine::Transform* txt =
        engine::GameObject::Find("Position")->transform()->Find("Js_Point/Txt");
    ASSERT_TRUE(txt);
    EXPECT_FALSE(txt->gameObject()->activeSelf());
    EXPECT_TRUE(lm().mFightAction);
    EXPECT_TRUE(record().started);
    EXPECT_EQ(player()->attack,
              Update_Config::Get(std::to_string(std::min(c.attGrade + c.attackSteps, 50)))->ATK);
}

INSTANTIATE_TEST_SUITE_P(Steps, GradeSwaps,
                         ::testing::Values(SwapCase{0, 0, 1, 1}, SwapCase{2, 1, 1, 1},
                                           SwapCase{5, 5, 1, 48}));

TEST_F(Staging, TwoAttackStepsArriveOnTimeAndTheMergeFollowsOneSecondLater) {
    Collect(5, 2, 0);
    std::vector<Swap> blades, hilts;
    Run(4.3f, blades, hilts);
    ASSERT_EQ(blades.size(), 2u);
    EXPECT_EQ(blades[0].name, Blade(2));
    EXPECT_EQ(blades[1].name, Blade(3));
    EXPECT_NEAR(blades[0].t, 2.6f, 0.06f);
    EXPECT_NEAR(blades[1].t, 3.4f, 0.06f);
    EXPECT_TRUE(lm().mMerged);
    // The merge has not moved the parts yet: they still stand on their points.
    EXPECT_TRUE(lm().JsPrefab->parent()->gameObject()->name() == "Js_Point");
    engine.RunFrames(20);
    EXPECT_FALSE(lm().JsPrefab->parent()->gameObject()->name() == "Js_Point");
}

// Without boxes or sword parts the hand-over would wait for ever and the fight never start.
TEST_F(Staging, AFightStartsWithoutEitherSwordPartOrBox) {
    Collect(5, 0, 0);
    engine::DestroyImmediate(lm().JsPrefab->gameObject());
    engine::DestroyImmediate(lm().JbPrefab->gameObject());
    engine::DestroyImmediate(lm().AttckTrans->gameObject());
    engine::DestroyImmediate(lm().SpeedTrans->gameObject());
    std::vector<Swap> blades, hilts;
    Run(8, blades, hilts);
    EXPECT_TRUE(lm().mFightAction);
    EXPECT_TRUE(record().started);
}

}  // namespace
