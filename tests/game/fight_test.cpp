// The fight: the boss's strength by level, the player's combo on touches, hits, deaths and
// the boss's knock-back along the track, on the real game scene and fighters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/material.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/content/update_config.h"
#include "game/core/event_manager.h"
#include "game/core/trace.h"
#include "game/fight/fight_stats.h"
#include "tests/game/fight_support.h"

using namespace game;

namespace {

struct BossCase {
    int level;
    double hp;
    double attack;
    int speedId;
    float speed;
};
void PrintTo(const BossCase& c, std::ostream* os) {
    *os << "level " << c.level;
}
class BossStrength : public ::testing::TestWithParam<BossCase> {};

TEST_P(BossStrength, ComesFromTheLevelNumber) {
    const BossCase& c = GetParam();
    BossStats s = BossStatsForLevel(c.level, Update_Config::GetAll());
    EXPECT_NEAR(s.hp, c.hp, c.hp * 1e-6);
    EXPECT_NEAR(s.attack, c.attack, c.attack * 1e-6);
    EXPECT_EQ(s.speedId, c.speedId);
    EXPECT_NEAR(s.speed, c.speed, 1e-5);
}

// From level 245 the speed grade passes the table's 50 rows: the shown grade goes on, the
// timer keeps the last row. Health past the double's exact range is held at the cap.
INSTANTIATE_TEST_SUITE_P(
    Levels, BossStrength,
    ::testing::Values(BossCase{1, 300, 50, 1, 1.5f}, BossCase{5, 622.08, 70, 2, 1.49f},
                      BossCase{6, 569.8, 75, 2, 1.49f}, BossCase{16, 1437.01, 125, 4, 1.47f},
                      BossCase{31, 3890.25, 200, 7, 1.44f}, BossCase{42, 6653.6477, 255, 9, 1.42f},
                      BossCase{43, 6986.3301, 260, 9, 1.42f},
                      BossCase{249, 161899202.19, 1290, 50, 1.01f},
                      BossCase{250, 169994162.30, 1295, 51, 1.01f},
                      BossCase{1000, kMaxBossHp, 5045, 201, 1.01f},
                      BossCase{1681, kMaxBossHp, 8450, 337, 1.01f},
                      BossCase{2147483647, kMaxBossHp, 10737418280.0, 429496730, 1.01f}));

struct TileCase {
    float hp, maxHp;
    int tile;
};
class KnockBack : public ::testing::TestWithParam<TileCase> {};

TEST_P(KnockBack, LandsAsFarAsTheRemainingHealthCarries) {
    const TileCase& c = GetParam();
    EXPECT_EQ(KnockBackTile(c.hp, c.maxHp), c.tile) << c.hp << " of " << c.maxHp;
}

INSTANTIATE_TEST_SUITE_P(Health, KnockBack,
                         ::testing::Values(TileCase{1000, 1000, 29}, TileCase{700, 1000, 29},
                                           TileCase{680, 1000, 29}, TileCase{660, 1000, 28},
                                           TileCase{500, 1000, 21}, TileCase{234, 1000, 10},
                                           TileCase{50, 1000, 2}, TileCase{20, 1000, 0},
                                           TileCase{0, 1000, 0}, TileCase{10, 0, 0}));

// Counts the fight's bus events.
struct FightEvents : engine::Object {
    std::vector<EventKey> seen;
    void Boss(const Values&) { seen.push_back(EventKey::RefreshBossHp); }
    void HideB(const Values&) { seen.push_back(EventKey::HideBossCom); }
    void HideP(const Values&) { seen.push_back(EventKey::HidePlayerCom); }
    void Listen() {
        EventManager& em = EventManager::Instace();
        em.AddEvent(EventKey::RefreshBossHp, CallBack::Bind(this, &FightEvents::Boss));
        em.AddEvent(EventKey::HideBossCom, CallBack::Bind(this, &FightEvents::HideB));
        em.AddEvent(EventKey::HidePlayerCom, CallBack::Bind(this, &FightEvents::HideP));
    }
    void Stop() {
        EventManager& em = EventManager::Instace();
        em.RemoveEvent(EventKey::RefreshBossHp, CallBack::Bind(this, &FightEvents::Boss));
        em.RemoveEvent(EventKey::HideBossCom, CallBack::Bind(this, &FightEvents::HideB));
        em.RemoveEvent(EventKey::HidePlayerCom, CallBack::Bind(this, &FightEvents::HideP));
    }
};

class Fight : public test::FightFixture {
  protected:
    // The blows the player starts, in order, sampled every frame for `seconds`, with a touch
    // every `every` seconds.
    std::vector<std::string> Blows(float every, float seconds) {
        std::vector<std::string> out;
        std::string last = player()->curAnimState;
        int frames = int(seconds * 100), period = std::max(1, int(every * 100));
        for (int f = 0; f < frames; ++f) {
            if (f % period == 0) Touch();
            engine.RunFrames(1);
            const std::string& s = player()->curAnimState;
            if (s != last && s.rfind("Attack_", 0) == 0) out.push_back(s);
            last = s;
        }
        return out;
    }
};

TEST_F(Fight, TheRealBossTakesItsStatisticsAndEnemyMaterial) {
    StartFight(250);
    EXPECT_EQ(boss()->speedId, 51);
    EXPECT_FLOAT_EQ(boss()->speed, 1.01f);
    EXPECT_EQ(boss()->GetAttack(), 1295);
    engine::Transform* body = boss()->transform()->GetChild(1);
    ASSERT_TRUE(body);
    auto* r = body->gameObject()->GetComponent<engine::Renderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sharedMaterial(),
              engine::Resources::Load<engine::Material>("Material/Stickman-diren"));
    // The player's numbers come from the rows of this fight's grades.
    EXPECT_FLOAT_EQ(player()->maxHp, 1000);
    EXPECT_FLOAT_EQ(player()->attack, 50);
    EXPECT_FLOAT_EQ(player()->speed, 1.0f);
}

// Each statistic comes from its own grade's row: health from the health grade (row 3: 1200),
// attack from the attack grade (row 5: 90), the cool-down from the speed grade (row 7: 940 ms).
TEST_F(Fight, EachStoredGradeFeedsItsOwnStatistic) {
    LocalData::Instance().SetHpGrade(3);
    LocalData::Instance().SetAttGrade(5);
    LocalData::Instance().SetSpeedGrade(7);
    StartFight(1);
    EXPECT_FLOAT_EQ(player()->maxHp, 1200);
    EXPECT_FLOAT_EQ(player()->hp, 1200);
    EXPECT_FLOAT_EQ(player()->attack, 90);
    EXPECT_FLOAT_EQ(player()->speed, 0.94f);
}

// At high levels a float health no longer drops by a player's hit, and past level ~1650 it is
// infinite: the fight could never end.
class HighLevel : public Fight, public ::testing::WithParamInterface<int> {};
TEST_P(HighLevel, EveryHitLowersTheBossAndAKillingBlowWins) {
    StartFight(GetParam());
    BossEntity* b = boss();
    ASSERT_TRUE(std::isfinite(b->hp));
    ASSERT_LE(b->hp, kMaxBossHp);
    for (int i = 0; i < 3; ++i) {
        double before = b->hp;
        b->OnHit(50);
        EXPECT_EQ(before - b->hp, 50.0) << "hit " << i;
    }
    b->OnHit(float(b->hp) * 2);
    EXPECT_TRUE(b->isDead);
    EXPECT_EQ(b->hp, 0.0);
    RunSeconds(4);
    EXPECT_EQ(record().winner, "player");
}
INSTANTIATE_TEST_SUITE_P(Levels, HighLevel, ::testing::Values(344, 345, 1681));

TEST_F(Fight, SlowTouchesAlwaysStartTheComboAfresh) {
    engine::Random::InitState(7);
    StartFight(3);
    boss()->hp = 1e9;
    player()->hp = player()->maxHp = 1e6;
    boss()->speed = boss()->curCd = 100;  // the boss holds back
    // A touch every 2 s: each blow and its cool-down are over before the next touch.
    std::vector<std::string> blows = Blows(2.0f, 10.0f);
    EXPECT_EQ(blows, std::vector<std::string>(5, "Attack_danji"));
    EXPECT_EQ(record().playerHits, 5);
}

class Rhythm : public Fight, public ::testing::WithParamInterface<float> {};
TEST_P(Rhythm, FastTouchesRunTheComboAndTheDoubleStrikeHitsTwice) {
    const float every = GetParam();
    {
        engine::Random::InitState(11);
        StartFight(3);
        boss()->hp = 1e9;
        player()->hp = player()->maxHp = 1e6;
        int hitsBefore = record().playerHits;
        std::vector<std::string> blows = Blows(every, 12.0f);
        ASSERT_GE(blows.size(), 4u);
        int expectHits = 0, lianji = 0;
        for (size_t i = 0; i < blows.size(); ++i) {
            const std::string& b = blows[i];
            expectHits += b == "Attack_lianji" ? 2 : 1;
            lianji += b == "Attack_lianji";
            if (i == 0) {
                EXPECT_EQ(b, "Attack_danji");
                continue;
            }
            // A thrust only follows the double strike; the double strike only the single.
            if (b == "Attack_zhici") {
                EXPECT_EQ(blows[i - 1], "Attack_lianji") << i;
            }
            if (b == "Attack_lianji") {
                EXPECT_EQ(blows[i - 1], "Attack_danji") << i;
            }
        }
        EXPECT_GT(lianji, 0);
        EXPECT_EQ(record().playerHits - hitsBefore, expectHits);
    }
}
// Far faster than the blows, then about three touches a second.
INSTANTIATE_TEST_SUITE_P(Every, Rhythm, ::testing::Values(0.05f, 0.33f));

TEST_F(Fight, ABlowDuringABlowOnlyMarksTheComboAndABossHitBreaksIt) {
    engine::Random::InitState(3);
    StartFight(3);
    boss()->hp = 1e9;
    Touch();
    engine.RunFrames(1);
    EXPECT_TRUE(player()->isPlayingAnim);
    EXPECT_EQ(record().playerHits, 1);
    Touch();
    EXPECT_TRUE(player()->isLianji);
    EXPECT_EQ(record().playerHits, 1);
    player()->OnHit(10);
    EXPECT_EQ(player()->attckType, 0);
    EXPECT_FALSE(player()->isPlayingAnim);
    EXPECT_FLOAT_EQ(player()->curCd, player()->speed);
    EXPECT_EQ(player()->curAnimState, "hit");
}

TEST_F(Fight, PlayerDeathOpensTheDefeatStepAfterTwoSeconds) {
    StartFight(1);
    player()->hp = 10;
    // The boss's timer (1.5 s) runs out and its blow lands at once.
    RunSeconds(1.6f);
    ASSERT_EQ(record().winner, "boss");
    EXPECT_EQ(record().tile, -1);
    EXPECT_EQ(player()->hp, 0);
    EXPECT_FALSE(lm().mFightAction);
    EXPECT_EQ(player()->curAnimState, "Dead_02");
    RunSeconds(1.8f);
    EXPECT_TRUE(player());
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("FailCom"));
    RunSeconds(0.3f);
    EXPECT_FALSE(player());
    EXPECT_TRUE(WindowManager::Instance().WndIsShowing("FailCom"));
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("EndCom"));
}

TEST_F(Fight, BossDeathFliesOnceLightsTheTilesAndOpensVictoryOneSecondAfterLanding) {
    std::filesystem::path trace = dir / "trace.jsonl";
    StartFight(1);
    ASSERT_TRUE(Trace::Open(trace.string()));
    FightEvents l;
    l.Listen();
    boss()->hp = player()->attack;  // the next blow kills
    Touch();
    EXPECT_TRUE(boss()->isDead);
    EXPECT_FALSE(lm().mFightAction);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    EXPECT_EQ(l.seen, (std::vector<EventKey>{EventKey::HideBossCom, EventKey::HidePlayerCom,
                                             EventKey::RefreshBossHp}));
    // Late blows on the beaten boss (a delayed second cut, another touch) change nothing.
    boss()->OnHit(50);
    Touch();
    EXPECT_EQ(l.seen.size(), 3u);
    EXPECT_EQ(record().playerHits, 1);
    engine::Transform* track = engine::GameObject::Find("Fight/jiesuan")->transform();
    auto lit = [&](int k) {
        auto* r = track->GetChild(k)->gameObject()->GetComponent<engine::Renderer>();
        return r->sharedMaterials()[0] ==
               engine::Resources::Load<engine::Material>("Material/Jiesuan/y" + std::to_string(k));
    };
    int frames = 0;
    while (!record().ended && frames++ < 2000) engine.RunFrames(1);
    ASSERT_TRUE(record().ended);
    EXPECT_EQ(record().winner, "player");
    EXPECT_EQ(record().tile, 29);  // full health
    EXPECT_EQ(boss()->curAnimState, "Falling_Back_Down");
    for (int k = 0; k < 30; ++k) EXPECT_TRUE(lit(k)) << "tile " << k;
    EXPECT_NEAR(boss()->transform()->position().z, track->GetChild(29)->position().z, 1e-3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    RunSeconds(0.9f);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("EndCom"));
    RunSeconds(0.2f);
    EXPECT_TRUE(WindowManager::Instance().WndIsShowing("EndCom"));
    // One flight, one victory.
    RunSeconds(3);
    Trace::Close();
    std::ifstream in(trace);
    std::string line;
    int ends = 0;
    while (std::getline(in, line)) ends += line.find("\"fight_end\"") != std::string::npos;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(l.seen.size(), 3u);
    l.Stop();
}

TEST_F(Fight, ABossBeatenBeforeTheHudWasDueLeavesItClosed) {
    BootOn(1);
    player()->MoveToIdelPos();
    RunSeconds(1.05f);
    ASSERT_TRUE(lm().mFightAction);
    boss()->OnHit(float(boss()->hp));
    RunSeconds(1);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("FightCom"));
}

TEST_F(Fight, TheHudOpensHalfASecondAfterTheFightStarts) {
    BootOn(1);
    player()->MoveToIdelPos();
    RunSeconds(1.05f);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("FightCom"));
    RunSeconds(0.55f);
    EXPECT_TRUE(WindowManager::Instance().WndIsShowing("FightCom"));
}

}  // namespace

namespace {

// The body is one mesh bent by the skeleton: turning the hips moves the torso with them.
TEST_F(Fight, TheBodyIsOneMeshTheBonesBend) {
    StartFight(1);
    for (engine::Transform* f : {player()->transform(), boss()->transform()}) {
        engine::Transform* body = f->GetChild(1);
        auto* skin = body->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_TRUE(skin);
        ASSERT_GE(skin->bones.size(), 11u);  // hips, spine, chest, two arms, two legs (2 each)
        engine::Mesh before, after;
        ASSERT_TRUE(skin->BakeMesh(before));
        f->Find("Hips")->SetLocalEulerAngles({-90, 0, 0});
        ASSERT_TRUE(skin->BakeMesh(after));
        EXPECT_LT(after.bounds().extents.y, before.bounds().extents.y * 0.8f)
            << f->gameObject()->name();
    }
}

}  // namespace

namespace {

// The gallery bosses stand on their pedestals' tops (not in the air above them), and the
// arena's ground does not melt into the sky behind it.
TEST_F(Fight, TheGalleryBossesStandOnTheirPedestalsOnGroundUnlikeTheSky) {
    BootOn(1);
    engine::Transform* gallery = engine::GameObject::Find("IdelBoss")->transform();
    engine::Transform* pedestals = engine::GameObject::Find("Fight/Dizuo")->transform();
    ASSERT_GE(gallery->childCount(), 1);
    for (int i = 0; i < gallery->childCount(); ++i) {
        engine::Transform* b = gallery->GetChild(i);
        engine::Transform* ped = pedestals->GetChild(i);
        SCOPED_TRACE(b->gameObject()->name());
        auto* mf = ped->gameObject()->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(mf && mf->mesh());
        const auto box = mf->mesh()->bounds();
        const engine::Vec3 feet = b->position(), centre = ped->position();
        EXPECT_LT(glm::length(engine::Vec2(feet.x - centre.x, feet.z - centre.z)),
                  box.extents.x * 0.5f);
        EXPECT_NEAR(feet.y, centre.y + box.center.y + box.extents.y, 0.02f);
    }
    engine::GameObject* floor = engine::GameObject::Find("Fight/Floor");
    ASSERT_TRUE(floor);
    auto* r = floor->GetComponent<engine::Renderer>();
    ASSERT_TRUE(r && r->sharedMaterial());
    engine::Color ground = r->sharedMaterial()->color();
    engine::Color sky = engine::Camera::main()->clearColor;
    EXPECT_GT(glm::length(engine::Vec3(ground) - engine::Vec3(sky)), 0.3f);
}

}  // namespace

namespace {

// The death pose read again (a second look at the finished "diestar", or a late call) starts
// no second flight: one landing, one fight end, one victory window, even after the first one
// has been closed.
TEST_F(Fight, TheDeathPoseSeenTwiceFliesOnce) {
    std::filesystem::path trace = dir / "trace.jsonl";
    StartFight(1);
    ASSERT_TRUE(Trace::Open(trace.string()));
    boss()->OnHit(float(boss()->hp));
    ASSERT_TRUE(boss()->isDead);
    int frames = 0;
    while (boss()->curAnimState == "diestar" && frames++ < 500) engine.RunFrames(1);
    ASSERT_EQ(boss()->curAnimState, "Falling_Back");
    boss()->OnFallingBack();
    frames = 0;
    while (!WindowManager::Instance().WndIsShowing("EndCom") && frames++ < 1000)
        engine.RunFrames(1);
    ASSERT_TRUE(WindowManager::Instance().WndIsShowing("EndCom"));
    RunSeconds(1);  // its fade in ends
    // The reward taken and the window closed, a late look at the pose must not fly again.
    WindowManager::Instance().CloseWnd("EndCom");
    boss()->OnFallingBack();
    RunSeconds(4);
    EXPECT_FALSE(WindowManager::Instance().WndIsShowing("EndCom"));
    Trace::Close();
    std::ifstream in(trace);
    std::string line;
    int ends = 0, victories = 0;
    while (std::getline(in, line)) {
        ends += line.find("\"fight_end\"") != std::string::npos;
        victories += line.find("\"EndCom\",\"state\":\"shown\"") != std::string::npos;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(boss()->curAnimState, "Falling_Back_Down");
}

}  // namespace
