/*
 * Boots the headless game and drives its home bar as a player would, with taps on the real buttons
 * and events through the event manager. The tests then compare what the bar shows with what the
 * preference store holds. The bar is filled from the store when it is shown, so a test writes its
 * level, balances and grades before Show(), and calls Reshow() for later changes to reach every
 * button. The purchase rules run as one table of cases, while the other tests cover persistence,
 * stale buttons, bad price text, starting a level and the layout of long balances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include "game/core/event_manager.h"
#include "game/core/local_data.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "uikit/gbutton.h"
#include "uikit/gcomponent.h"
#include "uikit/ggraph.h"
#include "uikit/gimage.h"
#include "uikit/gtextfield.h"

using namespace game;

namespace {

class HomeBar : public test::GameFixture {
  protected:
    // Nothing is opened here by hand: the boot itself brings the home bar up, and this only looks
    // it up by its resource name.
    GameCom* Show() {
        Boot();
        auto* w = dynamic_cast<GameCom*>(WindowManager::Instance().GetWndByResName("GameCom"));
        EXPECT_TRUE(w);
        return w;
    }
    // Hides and shows the home bar again, so every button is refreshed from the store.
    void Reshow() {
        // Tests go on using the pointer from Show() after this, so they rely on closing to hide
        // the window and keep the same object.
        WindowManager::Instance().CloseWnd("GameCom");
        WindowManager::Instance().OpenWnd<GameCom>("GamePackage", "GameCom", WndLayer::Midle);
        engine.RunFrames(2);
    }
    static std::string Text(uikit::GComponent* c, const char* child) {
        uikit::GObject* o = c ? c->GetChild(child) : nullptr;
        auto* t = dynamic_cast<uikit::GTextField*>(o);
        return t ? t->displayText() : "<none>";
    }
};

TEST_F(HomeBar, ShowsLevelBalancesAndThePriceOfTheNextGrade) {
    LocalData::Instance().SetLevel(12);
    LocalData::Instance().SetGem(34);
    GameCom* w = Show();
    EXPECT_EQ(w->levelTxt->displayText(), "LEVEL 12");
    EXPECT_EQ(w->gemTxt->displayText(), "34");
    // The test sets no money, so 1000 is what a fresh store reads; other tests here count on it
    // too.
    EXPECT_EQ(w->goldTxt->displayText(), "1000");
    // Grade 1: the first purchase costs row "2" (speed and attack 100, health 150).
    EXPECT_EQ(Text(w->speedUpBtn.Get(), "Cost_Text"), "100");
    EXPECT_EQ(Text(w->damageUpBtn.Get(), "Cost_Text"), "100");
    EXPECT_EQ(Text(w->hpUpBtn.Get(), "Cost_Text"), "150");
    EXPECT_EQ(Text(w->speedUpBtn.Get(), "Lv_Text"), "Lv.1");
    EXPECT_FALSE(w->fpsTxt->visible());
}

// The name becomes the end of the test's name, so it must be unique and hold only letters and
// digits. The expected cost and grey describe the button after the tap, when it already offers the
// following grade.
struct BuyCase {
    const char* name;
    int kind;  // 1 speed, 2 attack, 3 health
    int grade, money;
    int expectGrade, expectMoney;
    const char* expectCost;
    bool expectGrey;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages in place
// of a dump of the struct's bytes.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << (c.kind == 1   ? "speed"
            : c.kind == 2 ? "attack"
                          : "health")
        << " grade " << c.grade << " with " << c.money << " money";
}

class Purchase : public HomeBar, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Purchase, BuysOnlyWhenAffordable) {
    const BuyCase& c = GetParam();
    auto& d = LocalData::Instance();
    // The grade is written straight to the store under its key, so a case can plant a value such
    // as 0, and it is read back through LocalData.
    const char* key = c.kind == 1 ? "SpeedGrade" : c.kind == 2 ? "AttGrade" : "HpGrade";
    auto set = [&](int g) { engine::Prefs::SetInt(key, g); };
    auto get = [&] {
        return c.kind == 1 ? d.SpeedGrade() : c.kind == 2 ? d.AttGrade() : d.HpGrade();
    };
    set(c.grade);
    d.SetMoney(c.money);
    GameCom* w = Show();
    uikit::GButton* btn = c.kind == 1   ? w->speedUpBtn.Get()
                          : c.kind == 2 ? w->damageUpBtn.Get()
                                        : w->hpUpBtn.Get();
    ASSERT_TRUE(btn);
    Tap(btn);
    EXPECT_EQ(get(), c.expectGrade);
    EXPECT_EQ(d.Money(), c.expectMoney);
    // No frame runs between the tap and these checks, so the purchase has to update the label and
    // the button at once.
    EXPECT_EQ(w->goldTxt->displayText(), std::to_string(c.expectMoney));
    EXPECT_EQ(Text(btn, "Cost_Text"), c.expectCost);
    EXPECT_EQ(Text(btn, "Lv_Text"), "Lv." + std::to_string(c.expectGrade));
    // Grey is judged on the money left: paying 100 out of 100 leaves 0 against a next price of
    // 200, so the button greys. At the top grade it is grey even with 100000.
    EXPECT_EQ(btn->grayed(), c.expectGrey);
}

// Start money minus end money gives the price paid: health at grade 4 costs 5000 - 4400 = 600, and
// its last step 8000 - 650 = 7350. The planted 0 pays 100 and lands on grade 2, just as grade 1
// would.
INSTANTIATE_TEST_SUITE_P(
    Game, Purchase,
    ::testing::Values(
        // Speed at grade 1 costs COST_3 of row 2 (100); after it, row 3 costs 200.
        BuyCase{"EnoughMoney", 1, 1, 1000, 2, 900, "200", false},
        BuyCase{"ExactlyTheMoney", 2, 1, 100, 2, 0, "200", true},
        BuyCase{"OneShort", 2, 1, 99, 1, 99, "100", true},
        BuyCase{"HealthUsesItsOwnColumn", 3, 4, 5000, 5, 4400, "750", false},
        BuyCase{"TopGradeIsMax", 1, 50, 100000, 50, 100000, "Max", true},
        BuyCase{"LastPurchaseReachesMax", 3, 49, 8000, 50, 650, "Max", true},
        // A tampered grade reads as the nearest valid one: no free upgrade at 0.
        BuyCase{"TamperedZeroGrade", 2, 0, 1000, 2, 900, "200", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeBar, PurchaseIsStoredAsOneAndSurvivesAReopenedStore) {
    GameCom* w = Show();
    Tap(w->damageUpBtn.Get());
    // Opening the same folder again makes both reads depend on what was stored. Grade 2 and 1000 -
    // 100 = 900 must both be there, since one without the other would be a free or a lost upgrade.
    engine::Prefs::Close();  // as if the process were killed after the click
    ASSERT_TRUE(engine::Prefs::Open(dir.string()));
    EXPECT_EQ(LocalData::Instance().AttGrade(), 2);
    EXPECT_EQ(LocalData::Instance().Money(), 900);
}

TEST_F(HomeBar, OtherButtonsKeepTheirGreyUntilShownAgain) {
    // 150 is exactly the first health price and also covers the 100 for speed, so the speed button
    // starts out enabled and can no longer be afforded after the tap.
    LocalData::Instance().SetMoney(150);
    GameCom* w = Show();
    EXPECT_FALSE(w->speedUpBtn->grayed());
    Tap(w->hpUpBtn.Get());  // 150 spent on health
    EXPECT_EQ(LocalData::Instance().Money(), 0);
    EXPECT_FALSE(w->speedUpBtn->grayed());  // stale until the next show
    Reshow();
    EXPECT_TRUE(w->speedUpBtn->grayed());
}

// The price is read back from the button; text that is not a whole number buys nothing.
TEST_F(HomeBar, PriceTextThatIsNotANumberBuysNothing) {
    LocalData::Instance().SetMoney(1000);
    GameCom* w = Show();
    // The texts are empty, no digits, digits with a tail, a negative number, and one beyond the
    // range of a 32-bit int.
    for (const char* text : {"", "abc", "100x", "-5", "99999999999"}) {
        w->speedUpBtn->GetChild("Cost_Text")->SetText(text);
        // A new capture for each text, made before the tap, ties the single expected log line to
        // that tap.
        test::LogCapture lines;
        Tap(w->speedUpBtn.Get());
        EXPECT_EQ(lines.Count("price"), 1) << "'" << text << "'";
        EXPECT_EQ(LocalData::Instance().SpeedGrade(), 1) << "'" << text << "'";
        EXPECT_EQ(LocalData::Instance().Money(), 1000) << "'" << text << "'";
    }
}

// The start area over the layout and the "TAP TO START" strip above the cards (a tap on its words
// goes through the text to the strip) both start the level.
TEST_F(HomeBar, StartAreaHidesItselfTheHintAndThePanel) {
    GameCom* w = Show();
    uikit::GObject* words = w->upList->GetChild("hint");
    ASSERT_NE(words, nullptr);
    // The cast gives both list entries the same pointer type, which a braced list in a range-for
    // needs.
    for (uikit::GObject* where : {static_cast<uikit::GObject*>(w->startBtn.Get()), words}) {
        EXPECT_TRUE(w->startBtn->visible());
        Tap(where);
        EXPECT_FALSE(w->startBtn->visible()) << where->name();
        EXPECT_FALSE(w->upList->visible());
        EXPECT_FALSE(w->tapImg->visible());
        // The first tap hid everything, so the bar is shown again for the second target to start
        // from the same state.
        Reshow();
        EXPECT_TRUE(w->startBtn->visible());
    }
}

TEST_F(HomeBar, FrameRateReadoutFollowsTheEvent) {
    GameCom* w = Show();
    EventManager::Instace().EmitEvent(EventKey::RefreshFPS, {59});
    EXPECT_EQ(w->fpsTxt->displayText(), "FPS: 59");
    // The readout still holds 59 after closing, so an event with a different number shows whether
    // the hidden window is listening.
    WindowManager::Instance().CloseWnd("GameCom");
    EventManager::Instace().EmitEvent(EventKey::RefreshFPS, {30});
    EXPECT_EQ(w->fpsTxt->displayText(), "FPS: 59");  // unsubscribed while hidden
}

// Balances up to 9,999,999 stay on one line at their full size, inside their pills and clear
// of the green "+".
TEST_F(HomeBar, BalancesUpToSevenDigitsStayInsideTheirPills) {
    GameCom* w = Show();
    ASSERT_TRUE(w->gemTxt && w->goldTxt && w->goldBtn);
    // Measured while the gems are a single digit, this is the height of one unshrunk line; wrapped
    // or scaled-down text would differ from it.
    const float lineHeight = w->gemTxt->textSize().y;  // of "0"
    // Maps a box from the object's own coordinates into one common space, so that objects with
    // different parents can be compared.
    auto box = [](uikit::GObject* o, uikit::Vec2 size) {
        return o->TransformRect({0, 0, size.x, size.y}, nullptr);
    };
    // Half a unit of slack on each side absorbs rounding in the transforms.
    auto inside = [](uikit::Rect in, uikit::Rect out) {
        return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
               in.x + in.w <= out.x + out.w + 0.5f && in.y + in.h <= out.y + out.h + 0.5f;
    };
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    auto overlaps = [](uikit::Rect a, uikit::Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    uikit::Rect plus = box(w->goldBtn.Get(), w->goldBtn->size());
    for (int value : {100000, 1234567, 9999999}) {
        LocalData::Instance().SetGem(value);
        LocalData::Instance().SetMoney(value);
        Reshow();
        for (uikit::GTextField* t : {w->gemTxt.Get(), w->goldTxt.Get()}) {
            std::string what = (t == w->gemTxt.Get() ? "gems " : "money ") + std::to_string(value);
            ASSERT_EQ(t->displayText(), std::to_string(value));
            uikit::Vec2 drawn = t->textSize();  // left-aligned from the field's left edge
            EXPECT_FLOAT_EQ(drawn.y, lineHeight) << what << ": not one line at full size";
            EXPECT_LE(drawn.x, t->width()) << what;
            auto* pill = t->parent()->GetChild("bg");
            ASSERT_TRUE(pill);
            // Uses the width of the drawn digits, not of the field, because an empty part of the
            // field may reach under the "+" without harm.
            uikit::Rect text = box(t, {drawn.x, t->height()});
            EXPECT_TRUE(inside(text, box(pill, pill->size()))) << what << ": out of its pill";
            EXPECT_FALSE(overlaps(text, plus)) << what << ": under the \"+\"";
        }
    }
}

}  // namespace
