// The ball phase on real layouts: balls dropped onto the real boxes and gadgets, the level
// timer, the fight grades.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/text/world_text.h"
#include "game/autoplay/stroke_bot.h"
#include "game/content/update_config.h"
#include "game/pieces/box_entity.h"
#include "game/pieces/gadgets.h"
#include "game/pieces/shpere_item.h"
#include "tests/game/line_test_support.h"

using namespace game;

namespace {

class LevelRun : public test::LineFixture {
  protected:
    static LevelManager& lm() { return LevelManager::Instance(); }
    // The balls still in play (bursts are the other children of the spawn point).
    static std::vector<engine::GameObject*> Balls() {
        std::vector<engine::GameObject*> out;
        engine::Transform* s = lm().StartPos.Get();
        for (int i = 0; s && i < s->childCount(); ++i) {
            engine::GameObject* g = s->GetChild(i)->gameObject();
            if (g->GetComponent<ShpereItem>() && !g->IsDestroying()) out.push_back(g);
        }
        return out;
    }
    static std::map<std::string, int> Bursts() {
        std::map<std::string, int> out;
        engine::Transform* s = lm().StartPos.Get();
        for (int i = 0; s && i < s->childCount(); ++i) {
            engine::GameObject* g = s->GetChild(i)->gameObject();
            if (g->GetComponent<engine::ParticleSystem>()) ++out[g->name()];
        }
        return out;
    }
    // Puts `n` of the waiting balls in a small grid above `at`, at rest.
    void Drop(int n, engine::Vec3 at, float spread = 0.4f) {
        auto balls = Balls();
        ASSERT_GE(int(balls.size()), n);
        for (int i = 0; i < n; ++i) {
            engine::Vec3 p = at + engine::Vec3(spread * float(i % 5 - 2), 0.45f * float(i / 5), 0);
            balls[size_t(i)]->transform()->SetPosition(p);
            balls[size_t(i)]->GetComponent<engine::Rigidbody>()->SetVelocity({0, -1, 0});
        }
    }
    BoxEntity* Box(engine::Transform* t) {
        return t->Find("Box/Cube")->gameObject()->GetComponent<BoxEntity>();
    }
};

struct StepCase {
    int balls;
    int storedGrade;
    int steps;
    int grade;
    bool star;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.balls << " balls, stored grade " << c.storedGrade;
}
class BoxSteps : public LevelRun, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BoxSteps, EveryTenBallsMakeAStepAndTheGradeCapsAtTheTable) {
    const StepCase& c = GetParam();
    LocalData::Instance().SetAttGrade(c.storedGrade);
    BootOn(1);
    BoxEntity* box = Box(lm().AttckTrans.Get());
    ASSERT_TRUE(box);
    engine::Vec3 top = box->transform()->position() + engine::Vec3(0, 0.6f, 0);
    for (int dropped = 0; dropped < c.balls; dropped += 10) {
        Drop(10, top);
        engine.RunFrames(120);
    }
    EXPECT_EQ(box->caught, c.balls);
    EXPECT_EQ(box->powerNum, c.steps);
    EXPECT_EQ(lm().mAttackNum, c.steps);
    EXPECT_EQ(lm().AttackGrade, c.grade);
    EXPECT_EQ(lm().SpeedGrade, LocalData::Instance().SpeedGrade());
    EXPECT_EQ(box->isFull, c.star);
    for (int k = 0; k < BoxEntity::kSteps; ++k)
        EXPECT_NEAR(box->power[k]->localScale().y, k < c.steps ? 1.0f : 0.0f, 1e-4f) << "bar " << k;
    EXPECT_EQ(int(Balls().size()), 50 - c.balls);
    // Something tagged like a ball that is not one brings nothing.
    engine::GameObject* fake = engine::GameObject::Create("fake");
    fake->SetTag("power");
    box->Catch(fake->transform());
    EXPECT_EQ(box->caught, c.balls);
    EXPECT_FALSE(fake->IsDestroying());
}

INSTANTIATE_TEST_SUITE_P(Table, BoxSteps,
                         ::testing::Values(StepCase{10, 1, 1, 2, false},
                                           StepCase{50, 1, 5, 6, true},
                                           StepCase{50, 48, 5, 50, true}));

// Two contacts of one ball with a box in the same frame (its collider touching two faces, say)
// bring one ball: the first bursts it, the second finds it on its way out.
TEST_F(LevelRun, OneBallHandedToABoxTwiceInOneFrameCountsOnce) {
    BootOn(1);
    BoxEntity* box = Box(lm().AttckTrans.Get());
    ASSERT_TRUE(box);
    auto balls = Balls();
    ASSERT_FALSE(balls.empty());
    box->Catch(balls[0]->transform());
    box->Catch(balls[0]->transform());
    EXPECT_EQ(box->caught, 1);
    EXPECT_EQ(Bursts().size(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(box->caught, 1);
    EXPECT_EQ(int(Balls().size()), 49);
}

TEST_F(LevelRun, TheTimerBurstsEveryBallLeftAndEndsTheBallPhase) {
    BootOn(1);
    // A ball consumed in the frame the timer ends bursts once, not twice.
    engine::GameObject* first = Balls().front();
    lm().PlayShpereParticle(first->transform());
    lm().PlayShpereParticle(first->transform());
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_EQ(Bursts().begin()->second, 1);
    engine.RunFrames(1);
    // Twelve balls stay behind, held where they are; the rest roll away into the boxes.
    auto balls = Balls();
    for (int i = 0; i < 12; ++i)
        balls[size_t(i)]->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    lm().LevelStart();  // the gate opens and the timer runs
    EXPECT_FALSE(lm().Rongqi->gameObject()->activeSelf());
    engine.RunFrames(990);
    ASSERT_FALSE(lm().ballPhaseOver());
    std::map<std::string, int> want;
    for (engine::GameObject* b : Balls())
        ++want["Water_boom_" + b->GetComponent<ShpereItem>()->matName];
    int left = int(Balls().size());
    ASSERT_GE(left, 12);
    auto before = Bursts();
    engine.RunFrames(15);
    EXPECT_TRUE(lm().ballPhaseOver());
    EXPECT_TRUE(Balls().empty());
    auto after = Bursts();
    for (auto& [name, n] : before) after[name] -= n;
    for (auto& [name, n] : want) EXPECT_EQ(after[name], n) << name;
}

TEST_F(LevelRun, AnAddingDoorAddsItsBallsOnceAndASwallowingDoorOnlyItsCount) {
    BootOn(11);  // Level_11: a swallowing door over an adding door
    engine::Transform* add = lm().LevelPrefab->Find("DoorAdd");
    engine::Transform* eat = lm().LevelPrefab->Find("DoorEat");
    ASSERT_TRUE(add && eat);
    int addNum = add->gameObject()->GetComponent<BeishuDoor>()->AddNum;
    int eatNum = eat->gameObject()->GetComponent<BeishuDoor>()->AddNum;
    ASSERT_GT(addNum, 0);
    ASSERT_LT(eatNum, 0);
    // Balls made so far: those in play and those the boxes caught.
    auto made = [this] {
        return int(Balls().size()) + Box(lm().AttckTrans.Get())->caught +
               Box(lm().SpeedTrans.Get())->caught;
    };
    // The swallowing door stands aside while the adding one fires (its new balls fall past it).
    eat->gameObject()->SetActive(false);
    // Two balls into the adding door in the same step: only the first adds.
    Drop(2, add->position() + engine::Vec3(1.0f, 0.1f, 0), 0.5f);
    engine.RunFrames(30);
    EXPECT_FALSE(add->gameObject()->activeSelf());
    EXPECT_EQ(made(), 50 + addNum);
    eat->gameObject()->SetActive(true);
    // Five balls into a door that swallows three.
    Drop(5, eat->position() + engine::Vec3(0, 0.4f, 0), 0.32f);
    engine.RunFrames(40);
    EXPECT_FALSE(eat->gameObject()->activeSelf());
    ASSERT_TRUE(eat->Find("Sign/Txt"));
    EXPECT_EQ(eat->Find("Sign/Txt")->gameObject()->GetComponent<engine::WorldText>()->text(), "0");
    EXPECT_EQ(made(), 50 + addNum + eatNum);
    // Balls reported after a door is used up (more than one in its last step) change nothing.
    for (engine::GameObject* b : Balls()) {
        add->gameObject()->GetComponent<BeishuDoor>()->Enter(b->transform());
        eat->gameObject()->GetComponent<BeishuDoor>()->Enter(b->transform());
    }
    engine.RunFrames(1);
    EXPECT_EQ(made(), 50 + addNum + eatNum);
}

TEST_F(LevelRun, SpikesBurstTheBallsThatTouchThem) {
    BootOn(7);
    engine::Transform* spikes = lm().LevelPrefab->Find("Spikes");
    ASSERT_TRUE(spikes);
    Drop(3, spikes->position() + engine::Vec3(0, 0.5f, 0), 0.25f);
    engine.RunFrames(40);
    EXPECT_EQ(int(Balls().size()), 47);
    int bursts = 0;
    for (auto& [name, n] : Bursts()) bursts += n;
    EXPECT_EQ(bursts, 3);
}

// The layout binds the balls' contacts to the sponge: real balls dropped on it count as hits,
// every tenth grows it by 0.1, and it stops at its MaxScale however many more hit it.
TEST_F(LevelRun, BallsThatHitTheSpongeGrowItUpToItsMaxScale) {
    BootOn(13);
    engine::Transform* t = lm().LevelPrefab->Find("Sponge");
    ASSERT_TRUE(t);
    auto* sponge = t->gameObject()->GetComponent<Sponge>();
    ASSERT_TRUE(sponge);
    ASSERT_FLOAT_EQ(t->localScale().x, 1.0f);
    const engine::Vec3 top = t->position() + engine::Vec3(0.02f, 0.7f, 0);
    // One waiting ball at a time onto its top corner (the gate keeps the others).
    auto balls = Balls();
    size_t next = 0;
    auto drop = [&](size_t n) {
        for (size_t i = 0; i < n && next < balls.size(); ++i, ++next) {
            balls[next]->transform()->SetPosition(top);
            balls[next]->GetComponent<engine::Rigidbody>()->SetVelocity({0, -1, 0});
            engine.RunFrames(8);
        }
    };
    drop(12);
    engine.RunFrames(60);
    EXPECT_GT(sponge->mLocalScale.x, 1.05f) << "twelve balls made at least one growth";
    EXPECT_GT(t->localScale().x, 1.05f);
    drop(balls.size());
    engine.RunFrames(60);
    EXPECT_NEAR(sponge->mLocalScale.x, sponge->MaxScale, 1e-4f);
    // More hits leave it as it is.
    for (int i = 0; i < 3 * sponge->TargetCount; ++i)
        t->gameObject()->SendMessage("OnCollisionWater");
    engine.RunFrames(60);
    EXPECT_NEAR(sponge->mLocalScale.x, sponge->MaxScale, 1e-4f);
    EXPECT_NEAR(t->localScale().x, sponge->MaxScale, 1e-4f);
    EXPECT_NEAR(t->localScale().y, sponge->MaxScale, 1e-4f);
}

TEST_F(LevelRun, TheFinishedLineStartsTheLayoutsFanAndTheGradesBoughtSinceTheBuild) {
    LocalData::Instance().SetAttGrade(1);
    BootOn(9);  // Level_9 has a fan
    auto* fan = lm().LevelPrefab->Find("Fan")->gameObject()->GetComponent<FengShan>();
    ASSERT_TRUE(fan);
    lm().mMerged = true;
    // Bought on the home bar after the level was built.
    LocalData::Instance().SetAttGrade(3);
    EXPECT_FALSE(fan->isStart);
    StrokeBot bot;
    for (int i = 0; i < 200 && !bot.drawn(); ++i) {
        engine.RunFrames(1);
        bot.Tick();
    }
    ASSERT_TRUE(bot.drawn());
    EXPECT_EQ(bot.hinges(), 2);
    EXPECT_TRUE(fan->isStart);
    float size = fan->boxCollider->size().y;
    engine.RunFrames(20);
    EXPECT_GT(fan->boxCollider->size().y, size);
    EXPECT_EQ(lm().AttackGrade, 3);
    const Update_ConfigData* row = Update_Config::Get("3");
    ASSERT_TRUE(lm().JsPrefab);
    EXPECT_EQ(lm().JsPrefab->gameObject()->name(), row->PERFAB_2);
    auto* label =
        engine::GameObject::Find("Position/Js_Point/Txt")->GetComponent<engine::WorldText>();
    EXPECT_EQ(label->text(), row->DESC_1);
    // The next level merges its sword again.
    lm().ResetLevelData();
    EXPECT_FALSE(lm().mMerged);
}

}  // namespace
