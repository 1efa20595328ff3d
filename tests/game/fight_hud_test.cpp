// The fight HUD on a real fight: bars and panels, damage numbers from a pool, hidden sides,
// and the listening that ends with every hide.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "game/core/event_key.h"
#include "game/core/event_manager.h"
#include "game/ui/screens/fight_com.h"
#include "tests/game/fight_support.h"
#include "uikit/gimage.h"
#include "uikit/gprogressbar.h"
#include "uikit/gtextfield.h"

using namespace game;

namespace {

// Each test boots a real fight through Open, acts on the fighters, the HUD or the window manager,
// then reads the widgets back. Time passes only in frames run by hand, 0.01 s each, so
// RunSeconds(0.65f) is 65 frames. Visibility, the blood image and the damage item count are read
// straight after a hit, while the bar values need frames to run down first.
class FightHud : public test::FightFixture {
  protected:
    // Returns null when no window of that name exists or it is not a FightCom. A failed EXPECT
    // does not stop the test, and a fatal failure in StartFight leaves only StartFight, so callers
    // must check the pointer themselves.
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
    // The blood image takes the new share at once, 240 / 300 = 0.8, whereas the bar still reads
    // 100 until its delayed run down to 80.
    boss()->OnHit(60);    // 240 of 300 left
    EXPECT_FLOAT_EQ(hud->bossBloodImg->fillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(hud->BossBar->value(), 100);  // the bar runs down after 0.3 s
    ASSERT_EQ(hud->liveDamageItems(), 1);
    RunSeconds(0.65f);
    EXPECT_NEAR(hud->BossBar->value(), 80, 1e-3);
    EXPECT_EQ(hud->bossHp->text(), "240");
    RunSeconds(1.0f);
    EXPECT_EQ(hud->liveDamageItems(), 0);
    // The number has left the live count but its component is kept in damageList, which is what
    // the next hit draws on.
    ASSERT_EQ(hud->damageList.size(), 1u);
    uikit::GComponent* pooled = hud->damageList[0].Get();
    boss()->OnHit(10);
    // An empty list and a parent that is the content pane together show that the second hit took
    // the pooled component instead of making another.
    EXPECT_TRUE(hud->damageList.empty());
    EXPECT_EQ(pooled->parent(), hud->contentPane());
    // The label reads -50 for a hit of 10, so its text does not come from the amount passed to
    // OnHit.
    EXPECT_EQ(pooled->GetChild("damage")->asTextField()->text(), "-50");
}

// Damage numbers showing at once (a double strike's two, 0.2 s apart, and one more) stand
// apart, each above the one before; once they are gone a new one takes the first place again.
TEST_F(FightHud, DamageNumbersShowingTogetherStackApart) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    boss()->hp = 1e6;
    boss()->speed = boss()->curCd = 100;  // the boss holds back
    auto showing = [&] {
        std::vector<uikit::GObject*> out;
        uikit::GComponent* pane = hud->contentPane();
        for (int i = 0; i < pane->numChildren(); ++i) {
            uikit::GObject* o = pane->GetChildAt(i);
            const bool panel = o == hud->BossCom.Get() || o == hud->PlayerCom.Get();
            if (!panel && o->visible() && o->asCom() && o->asCom()->GetChild("damage"))
                out.push_back(o);
        }
        return out;
    };
    for (int i = 0; i < 3; ++i) {
        boss()->OnHit(10);
        RunSeconds(0.2f);
    }
    std::vector<uikit::GObject*> items = showing();
    ASSERT_EQ(items.size(), 3u);
    const float firstY = items[0]->y();
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_LT(items[i]->y(), items[i - 1]->y()) << i;
        // Their text boxes do not overlap.
        EXPECT_GE(items[i - 1]->y() - items[i]->y(), items[i]->height() * 0.75f) << i;
    }
    RunSeconds(1.5f);
    ASSERT_TRUE(showing().empty());
    boss()->OnHit(10);
    ASSERT_EQ(showing().size(), 1u);
    EXPECT_NEAR(showing()[0]->y(), firstY, 30.0f);  // the bar may have moved a little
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
    // The number is counted apart from the boss panel, so hiding that side in the same blow must
    // not take it away.
    EXPECT_EQ(hud->liveDamageItems(), 1);
    EXPECT_FLOAT_EQ(hud->bossBloodImg->fillAmount(), 0);
}

TEST_F(FightHud, AZeroFullHealthMarkShowsAnEmptyBar) {
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    // BossHp is the full-health mark the shares are measured against, while bossHp is the text
    // field. With a mark of 0 a plain division would give infinity or NaN, and either would fail
    // the comparisons below.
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
    // Emitting while closed must leave no damage number behind on the hidden window.
    EventManager::Instace().EmitEvent(EventKey::RefreshBossHp, {});
    EXPECT_EQ(hud->liveDamageItems(), 0);
    WindowManager::Instance().OpenWnd("FightPackage", "FightCom", WndLayer::Midle);
    // This reads the pointer taken before the close, so the test relies on the same window object
    // being shown again and subscribing anew.
    EXPECT_TRUE(hud->listening());
    WindowManager::Instance().CloseWnd("FightCom");
    // No frames run in between: closing by name has to end the listening at once.
    EXPECT_FALSE(hud->listening());
}

struct ScreenSize {
    const char* name;
    int w, h;
};
// GoogleTest finds this overload by argument type and prints the screen's name in place of raw
// bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.name;
}

class HudFit : public FightHud, public ::testing::WithParamInterface<ScreenSize> {
  protected:
    static uikit::Rect Box(uikit::GObject* o) { return {o->x(), o->y(), o->width(), o->height()}; }
    // Strict comparisons let boxes share an edge: one ending at x = 10 and another starting at x =
    // 10 do not overlap.
    static bool Overlap(const uikit::Rect& a, const uikit::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    // A point of the world where it shows in the HUD's space.
    static engine::Vec2 OnHud(engine::Vec3 world) {
        uikit::GRoot& root = uikit::GRoot::Get();
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        // Screen points count y from the bottom and the UI from the top, so y is flipped against
        // the height in pixels, which is the root's height times its scale factor. On a 960 pixel
        // screen a point at y = 900 becomes 60 before the conversion to local units.
        return root.GlobalToLocal({s.x, root.height() * root.contentScaleFactor() - s.y});
    }
};

// On a tall phone, a taller one and a tablet the panels keep to their edges, the bars stand
// over their fighters' heads, also when one moves, and nothing covers anything else or leaves
// the screen.
TEST_P(HudFit, PanelsKeepToTheirEdgesAndBarsFollowTheHeadsWithoutOverlap) {
    engine::Screen::SetResolution(GetParam().w, GetParam().h);
    FightCom* hud = Open();
    ASSERT_TRUE(hud);
    boss()->speed = 100;  // the boss holds back
    boss()->curCd = 100;
    for (bool later : {false, true}) {
        if (later) {  // the boss leaps: its bar goes with it
            engine::Vec3 at = boss()->transform()->position();
            boss()->transform()->SetPosition(at + engine::Vec3(0, 1.5f, 0));
            RunSeconds(3);
        }
        SCOPED_TRACE(later ? "the boss leapt" : "as the HUD opens");
        engine::Vec2 size = hud->contentPane()->size();
        EXPECT_EQ(size, uikit::GRoot::Get().size());
        uikit::GObject* all[] = {hud->BossCom.Get(), hud->PlayerCom.Get(), hud->BossBar.Get(),
                                 hud->PlayerBar.Get()};
        for (int i = 0; i < 4; ++i) {
            uikit::Rect a = Box(all[i]);
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= size.x && a.y + a.h <= size.y)
                << all[i]->name() << " leaves the screen";
            for (int j = i + 1; j < 4; ++j)
                EXPECT_FALSE(Overlap(a, Box(all[j])))
                    << all[i]->name() << " covers " << all[j]->name();
        }
        // The boss's panel at the top, the player's at the bottom, both centred.
        EXPECT_NEAR(hud->BossCom->y(), 330, 0.5f);
        EXPECT_NEAR(hud->PlayerCom->y() + hud->PlayerCom->height(), size.y - 140, 0.5f);
        for (uikit::GObject* p : {all[0], all[1]})
            EXPECT_NEAR(p->x() + p->width() * 0.5f, size.x * 0.5f, 0.5f);
        struct Side {
            uikit::GObject* bar;
            engine::Transform* fighter;
        };
        for (Side s : {Side{hud->BossBar.Get(), boss()->transform()},
                       Side{hud->PlayerBar.Get(), player()->transform()}}) {
            // The top of the head (the fight view stands close: a head is some 150 units tall).
            auto* headMesh = s.fighter->Find("Hips/Spine/Chest/Head/Mesh")
                                 ->gameObject()
                                 ->GetComponent<engine::Renderer>();
            ASSERT_TRUE(headMesh);
            const engine::Bounds hb = headMesh->worldBounds();
            engine::Vec2 head = OnHud(hb.center + engine::Vec3(0, hb.extents.y, 0));
            EXPECT_LE(s.bar->y() + s.bar->height(), head.y) << s.bar->name() << " below the head";
            EXPECT_GT(s.bar->y() + s.bar->height(), head.y - 120) << s.bar->name() << " far up";
            EXPECT_TRUE(head.x > s.bar->x() - 40 && head.x < s.bar->x() + s.bar->width() + 40)
                << s.bar->name() << " is not over its fighter";
        }
    }
}

// Height over width is about 1.78, 2.17 and 1.33, so the layout is tried on both narrower and
// wider shapes than the first phone.
INSTANTIATE_TEST_SUITE_P(Screens, HudFit,
                         ::testing::Values(ScreenSize{"phone_540x960", 540, 960},
                                           ScreenSize{"tall_540x1170", 540, 1170},
                                           ScreenSize{"tablet_600x800", 600, 800}));

}  // namespace
