// The fight HUD on a real fight: bars and panels, damage numbers from a pool, hidden sides,
// and the listening that ends with every hide.
#include "game/ui/screens/fight_com.h"
#include "tests/game/fight_support.h"
#include "uikit/gimage.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"

using namespace game;

namespace {

class FightHud : public test::FightFixture {
  protected:
    FightCom* Open(int level = 1) {
        StartFight(level);
        RunSeconds(0.6f);
        auto* hud = dynamic_cast<FightCom*>(WindowManager::Instance().GetWndByResName("FightCom"));
        EXPECT_TRUE(hud && hud->isShowing());
        return hud;
    }
};

TEST_F(FightHud, ShowsBothSidesAndABlowsDamageNumberFromThePool) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->BossBar.Get() && hud->PlayerBar.Get() && hud->bossHp.Get());
    EXPECT_EQ(hud->bossHp->text(), "300");
    EXPECT_EQ(hud->playerHp->text(), "1000");
    EXPECT_EQ(hud->bossDamage->text(), "50");
    EXPECT_EQ(hud->playerSpeed->text(), "1");
    EXPECT_TRUE(hud->BossCom->visible() && hud->PlayerBar->visible());
    // The boss panel stands above the player's on screen.
    EXPECT_LT(hud->BossCom->y(), hud->PlayerCom->y());
    boss()->speed = 100;  // the boss holds back
    boss()->OnHit(60);    // 240 of 300 left
    EXPECT_FLOAT_EQ(hud->bossBloodImg->fillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(hud->BossBar->value(), 100);  // the bar runs down after 0.3 s
    ASSERT_EQ(hud->liveDamageItems(), 1);
    RunSeconds(0.65f);
    EXPECT_NEAR(hud->BossBar->value(), 80, 1e-3);
    EXPECT_EQ(hud->bossHp->text(), "240");
    RunSeconds(1.0f);
    EXPECT_EQ(hud->liveDamageItems(), 0);
    ASSERT_EQ(hud->damageList.size(), 1u);
    uikit::GComponent* pooled = hud->damageList[0].Get();
    boss()->OnHit(10);
    EXPECT_TRUE(hud->damageList.empty());
    EXPECT_EQ(pooled->parent(), hud->contentPane());
    EXPECT_EQ(pooled->GetChild("damage")->asTextField()->text(), "-50");
}

TEST_F(FightHud, TheKillingBlowHidesBothSidesAndThePlayersDeathOnlyItsOwn) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    player()->OnHit(player()->hp);
    EXPECT_FALSE(hud->PlayerCom->visible());
    EXPECT_FALSE(hud->PlayerBar->visible());
    EXPECT_TRUE(hud->BossCom->visible());
    EXPECT_TRUE(hud->BossBar->visible());
}

TEST_F(FightHud, ABeatenBossHidesItsSideAndItsBlowStillShows) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    boss()->OnHit(float(boss()->hp));
    EXPECT_FALSE(hud->BossCom->visible());
    EXPECT_FALSE(hud->PlayerCom->visible());
    EXPECT_EQ(hud->liveDamageItems(), 1);
    EXPECT_FLOAT_EQ(hud->bossBloodImg->fillAmount(), 0);
}

TEST_F(FightHud, AZeroFullHealthMarkShowsAnEmptyBar) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    hud->BossHp = 0;
    hud->RefreshBossHp({});
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(hud->BossBar->value(), 0);
    EXPECT_FLOAT_EQ(hud->bossBloodImg->fillAmount(), 0);
    EXPECT_EQ(hud->bossHp->text(), "0");
}

TEST_F(FightHud, EveryHideEndsTheListeningCloseAllIncluded) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->listening());
    WindowManager::Instance().CloseAllWindows();
    RunSeconds(0.1f);
    EXPECT_FALSE(hud->listening());
    EventManager::Instace().EmitEvent(EventKey::RefreshBossHp, {});
    EXPECT_EQ(hud->liveDamageItems(), 0);
    WindowManager::Instance().OpenWnd("FightPackage", "FightCom", WndLayer::Midle);
    EXPECT_TRUE(hud->listening());
    WindowManager::Instance().CloseWnd("FightCom");
    EXPECT_FALSE(hud->listening());
}

}  // namespace
