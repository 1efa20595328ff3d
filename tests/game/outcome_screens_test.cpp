// The victory and defeat screens on a booted game: what each pays, when, and only once; the
// gem burst and the close after the last gem; the level number at its top.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/content/level_config.h"
#include "game/core/local_data.h"
#include "game/core/trace.h"
#include "game/fight/fight_record.h"
#include "game/level/level_manager.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/fail_wnd.h"
#include "game/ui/screens/suc_wnd.h"
#include "game/window_catalog.h"
#include "tests/game/game_fixture.h"
#include "tests/game/log_capture.h"
#include "tests/reliability/wal_commits.h"
#include "uikit/gbutton.h"
#include "uikit/gimage.h"
#include "uikit/gtextfield.h"
#include "uikit/package.h"
#include "uikit/transition.h"

using namespace game;

namespace {

int Row(const std::string& id) {
    const Level_ConfigData* r = Level_Config::Get(id);
    return r ? r->Reward : -1;
}

// A level row's money, changed for one test and put back after it.
class RewardOverride : Level_Config {
  public:
    RewardOverride(const std::string& id, int reward) : id_(id) {
        Load();
        saved_ = mDatas.at(id).Reward;
        mDatas.at(id).Reward = reward;
    }
    ~RewardOverride() { mDatas.at(id_).Reward = saved_; }

  private:
    std::string id_;
    int saved_ = 0;
};

class Outcome : public test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        trace = dir / "trace.jsonl";
    }
    void BootOn(int level) {
        LocalData::Instance().SetLevel(level);
        Boot(60);
        ASSERT_TRUE(Trace::Open(trace.string()));
    }
    static WindowManager& wm() { return WindowManager::Instance(); }
    // Opens the victory screen as the beaten boss does once it has landed, and waits out its
    // fade.
    SucWnd* Victory() {
        FightRecord::End("player", 29);
        wm().CloseWnd("GameCom");
        wm().OpenWnd("EndPackag", "EndCom", WndLayer::Midle);
        engine.RunFrames(40);
        return dynamic_cast<SucWnd*>(wm().GetWndByResName("EndCom"));
    }
    FailWnd* Defeat() {
        FightRecord::End("boss", -1);
        wm().CloseWnd("GameCom");
        wm().OpenWnd("EndPackag", "FailCom", WndLayer::Midle);
        engine.RunFrames(40);
        return dynamic_cast<FailWnd*>(wm().GetWndByResName("FailCom"));
    }
    // Holds the swing and puts the pointer at x, as if it stood there.
    static void PointerAt(SucWnd* w, float x) {
        w->moveTrans()->Stop();
        w->pointer->SetX(x);
    }
    // Runs frames until the victory screen has closed itself; the frames it took.
    int RunUntilClosed(SucWnd* w, int limit = 1000) {
        int n = 0;
        while ((wm().WndIsShowing("EndCom") && !w->isHiding()) && n < limit) {
            engine.RunFrames(1);
            ++n;
        }
        return n;
    }
    // The trace lines of one event so far.
    std::vector<std::string> Events(const std::string& event) {
        Trace::Close();
        std::vector<std::string> out;
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l);)
            if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
        return out;
    }
    static std::string Shown(uikit::GTextField* t) { return t ? t->displayText() : "<none>"; }
    std::filesystem::path trace;
};

TEST(PointerScale, EachBandGivesItsFactor) {
    struct {
        float x, factor;
    } rows[] = {{0, 1},   {97, 1},        {97.5f, 1.5f}, {183, 1.5f}, {183.5f, 2},
                {263, 2}, {263.5f, 3},    {300, 3},      {351, 3},    {351.5f, 2},
                {437, 2}, {437.5f, 1.5f}, {519, 1.5f},   {520, 1},    {614, 1}};
    for (auto r : rows) EXPECT_EQ(SucWnd::MultiplierAt(r.x), r.factor) << "x = " << r.x;
}

// Winning level 3 shows 3, stores 4 and pays the money of row "4"; the bonus with the pointer
// at 300 reads "+300" and pays 300 gems; the plain button then pays nothing more.
TEST_F(Outcome, VictoryAdvancesPaysTheNextRowAndTheBonusUnderThePointer) {
    BootOn(3);
    LocalData& d = LocalData::Instance();
    const int money = d.Money(), gems = d.Gem();
    SucWnd* w = Victory();
    ASSERT_TRUE(w);
    EXPECT_EQ(Shown(w->levelTxt.Get()), "LEVEL 3 COMPLETE");
    EXPECT_EQ(Shown(w->rewardTxt.Get()), "CLAIM 100");
    EXPECT_EQ(d.Level(), 4);
    EXPECT_EQ(d.Money(), money + Row("4"));
    PointerAt(w, 300);
    engine.RunFrames(1);
    EXPECT_EQ(w->doubleBtn->title(), "+300");
    Tap(w->doubleBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 300);  // paid before the burst
    EXPECT_TRUE(w->isFlyGem);
    Tap(w->doubleBtn.Get());
    Tap(w->claimBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 300);
    RunUntilClosed(w);
    Tap(w->claimBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 300);
    auto victory = Events("victory");
    ASSERT_EQ(victory.size(), 1u);
    EXPECT_NE(victory[0].find(R"("level":3,"money":)" + std::to_string(Row("4")) + "}"),
              std::string::npos)
        << victory[0];
    auto reward = Events("reward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_NE(reward[0].find(R"("kind":"multiplied","gems":300,"multiplier":3.0})"),
              std::string::npos)
        << reward[0];
}

// One reward per win: a double tap, the other button, a tap during the burst, and a second
// showing of the screen for the same win pay nothing more (the screen still moves on).
TEST_F(Outcome, OneWinPaysOnceHoweverTheScreenIsTappedOrShown) {
    BootOn(2);
    LocalData& d = LocalData::Instance();
    const int gems = d.Gem();
    SucWnd* w = Victory();
    ASSERT_TRUE(w);
    const int money = d.Money();
    Tap(w->claimBtn.Get());
    Tap(w->claimBtn.Get());
    Tap(w->doubleBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 100);
    engine.RunFrames(20);  // mid-burst
    Tap(w->doubleBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 100);

    // Taken down before it closed itself, then shown again for the same win.
    wm().CloseWnd("EndCom");
    engine.RunFrames(80);
    test::LogCapture logs;
    ASSERT_EQ(Victory(), w);
    EXPECT_EQ(logs.Count("level 2 is already paid"), 1);
    EXPECT_EQ(Shown(w->levelTxt.Get()), "LEVEL 2 COMPLETE");
    EXPECT_EQ(d.Level(), 3);
    EXPECT_EQ(d.Money(), money);
    engine.RunFrames(100);  // the earlier burst has landed, unseen, and closed nothing
    EXPECT_FALSE(w->isFlyGem);
    EXPECT_TRUE(wm().WndIsShowing("EndCom") && !w->isHiding());
    Tap(w->claimBtn.Get());
    EXPECT_EQ(d.Gem(), gems + 100);
    EXPECT_LT(RunUntilClosed(w), 1000);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    EXPECT_EQ(d.Level(), 3);
    EXPECT_EQ(Events("victory").size(), 1u);
    auto reward = Events("reward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_NE(reward[0].find(R"("kind":"plain","gems":100,"multiplier":1.0})"), std::string::npos)
        << reward[0];
}

// Each burst is 8 to 14 gems from the pool; the screen closes 0.5 s (50 frames) after the
// last-started gem lands, builds the next level once and brings back the home bar.
TEST_F(Outcome, ABurstOf8To14GemsClosesTheScreenHalfASecondAfterTheLastLands) {
    BootOn(1);
    std::set<int> sizes;
    size_t pooled = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        SucWnd* w = Victory();
        ASSERT_TRUE(w);
        engine::Random::InitState(uint32_t(round + 1));
        Tap(w->claimBtn.Get());
        const int n = w->liveGems();
        EXPECT_GE(n, 8);
        EXPECT_LE(n, 14);
        sizes.insert(n);
        int frames = 0;
        while (w->isFlyGem && frames++ < 1000) engine.RunFrames(1);
        ASSERT_FALSE(w->isFlyGem);
        EXPECT_GT(frames, 52);  // the scatter alone is 0.52 s
        engine.RunFrames(49);
        EXPECT_TRUE(wm().WndIsShowing("EndCom") && !w->isHiding());
        engine.RunFrames(1);
        EXPECT_TRUE(w->isHiding() || !wm().WndIsShowing("EndCom"));
        EXPECT_TRUE(wm().WndIsShowing("GameCom"));
        engine.RunFrames(100);
        EXPECT_EQ(w->liveGems(), 0);
        pooled = std::max(pooled, size_t(n));
        EXPECT_EQ(w->gemList.size(), pooled);  // the pool grows to the largest burst, no more
    }
    EXPECT_GT(sizes.size(), 1u);
    EXPECT_EQ(LocalData::Instance().Level(), 5);
    EXPECT_EQ(Events("level_built").size(), 4u);
}

TEST_F(Outcome, AReceivedThatRunsTwiceBuildsOneLevel) {
    BootOn(1);
    SucWnd* w = Victory();
    ASSERT_TRUE(w);
    Tap(w->claimBtn.Get());
    int frames = 0;
    while (w->isFlyGem && frames++ < 1000) engine.RunFrames(1);
    w->Received();
    w->Received();
    engine.RunFrames(100);  // the pending close comes due as well
    EXPECT_EQ(Events("level_built").size(), 1u);
    EXPECT_EQ(LocalData::Instance().Level(), 2);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
}

TEST_F(Outcome, ThePointerSwingsAcrossEveryBandAndTheBonusFollowsIt) {
    BootOn(1);
    SucWnd* w = Victory();
    ASSERT_TRUE(w && w->pointer && w->moveTrans());
    EXPECT_TRUE(w->moveTrans()->playing());
    std::set<std::string> titles;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 300; ++i) {
        engine.RunFrames(1);
        lo = std::min(lo, w->pointer->x());
        hi = std::max(hi, w->pointer->x());
        titles.insert(w->doubleBtn->title());
    }
    EXPECT_LE(lo, 1.0f);
    EXPECT_GE(hi, 613.0f);
    EXPECT_EQ(titles, (std::set<std::string>{"+100", "+150", "+200", "+300"}));
}

// A level row whose money is 25 pays 12 on defeat; the level stays, a second showing pays
// nothing, and a restart that runs twice rebuilds the same level once.
TEST_F(Outcome, DefeatPaysHalfTheLostRowKeepsTheLevelAndRebuildsItOnce) {
    RewardOverride cheap("5", 25);
    BootOn(5);
    LocalData& d = LocalData::Instance();
    const int money = d.Money();
    FailWnd* w = Defeat();
    ASSERT_TRUE(w);
    EXPECT_EQ(Shown(w->levelTxt.Get()), "LEVEL 5");
    EXPECT_EQ(d.Money(), money + 12);
    EXPECT_EQ(d.Level(), 5);
    wm().CloseWnd("FailCom");
    engine.RunFrames(80);
    ASSERT_EQ(Defeat(), w);
    EXPECT_EQ(d.Money(), money + 12);
    Tap(w->restartBtn.Get());
    // The home bar now covers the button; a handler that runs twice builds nothing more.
    w->OnClickRestartBtn();
    engine.RunFrames(100);
    EXPECT_FALSE(wm().WndIsShowing("FailCom"));
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    EXPECT_EQ(d.Level(), 5);
    auto built = Events("level_built");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_NE(built[0].find(R"("level":5,"id":"5")"), std::string::npos) << built[0];
    auto defeat = Events("defeat");
    ASSERT_EQ(defeat.size(), 1u);
    EXPECT_NE(defeat[0].find(R"("level":5,"money":12})"), std::string::npos) << defeat[0];
}

// The top level number is playable, and winning it keeps it there instead of wrapping.
TEST_F(Outcome, WinningTheHighestLevelNumberKeepsIt) {
    BootOn(INT_MAX);
    ASSERT_TRUE(LevelManager::Instance().LevelPrefab);
    LocalData& d = LocalData::Instance();
    const int money = d.Money();
    test::LogCapture logs;
    SucWnd* w = Victory();
    ASSERT_TRUE(w);
    EXPECT_EQ(logs.Count("is the highest level number"), 1);
    EXPECT_EQ(Shown(w->levelTxt.Get()), "LEVEL 2147483647 COMPLETE");
    EXPECT_EQ(d.Level(), INT_MAX);
    EXPECT_EQ(d.Money(), money + 500);  // 2147483647 wraps to row "1" of the 42 rows
    Tap(w->claimBtn.Get());
    EXPECT_LT(RunUntilClosed(w), 1000);
    EXPECT_EQ(d.Level(), INT_MAX);
    EXPECT_TRUE(LevelManager::Instance().LevelPrefab);
    auto built = Events("level_built");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_NE(built[0].find(R"("level":2147483647,"id":"1")"), std::string::npos) << built[0];
}

// Past the 42 rows the table wraps: a defeat at level 60 pays half of row "18" (1350).
TEST_F(Outcome, DefeatPastTheTablePaysHalfOfTheWrappedRow) {
    BootOn(60);
    LocalData& d = LocalData::Instance();
    const int money = d.Money();
    ASSERT_TRUE(Defeat());
    EXPECT_EQ(d.Money(), money + 675);
    auto defeat = Events("defeat");
    ASSERT_EQ(defeat.size(), 1u);
    EXPECT_NE(defeat[0].find(R"("level":60,"money":675})"), std::string::npos) << defeat[0];
}

// Opened with no fight behind them (as --open does), both screens are a look: no level,
// money, gems or owed reward is stored, whatever is tapped.
TEST_F(Outcome, AScreenOpenedForALookPaysAndStoresNothing) {
    BootOn(3);
    LocalData& d = LocalData::Instance();
    const int money = d.Money(), gems = d.Gem();
    auto* win = dynamic_cast<SucWnd*>(OpenKnownWindow("EndCom"));
    ASSERT_TRUE(win);
    engine.RunFrames(40);
    EXPECT_EQ(Shown(win->levelTxt.Get()), "LEVEL 3 COMPLETE");
    Tap(win->claimBtn.Get());
    EXPECT_LT(RunUntilClosed(win), 1000);
    engine.RunFrames(40);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    auto* loss = dynamic_cast<FailWnd*>(OpenKnownWindow("FailCom"));
    ASSERT_TRUE(loss);
    engine.RunFrames(40);
    Tap(loss->restartBtn.Get());
    engine.RunFrames(100);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    EXPECT_EQ(d.Level(), 3);
    EXPECT_EQ(d.Money(), money);
    EXPECT_EQ(d.Gem(), gems);
    EXPECT_FALSE(engine::Prefs::HasKey("PendingRewardLevel"));
    EXPECT_TRUE(Events("victory").empty());
    EXPECT_TRUE(Events("defeat").empty());
    EXPECT_TRUE(Events("reward").empty());
}

// The win stores its gem reward as owed in the commit of the level and money; the payment
// clears it in the commit of the gems. No kill can fall between either pair.
TEST_F(Outcome, AWinOwesItsRewardUntilAButtonPaysIt) {
    BootOn(3);
    LocalData& d = LocalData::Instance();
    const auto wal = dir / "prefs.sqlite-wal";
    const reliability::WalCommits start = reliability::CountWalCommits(wal);
    SucWnd* w = Victory();
    ASSERT_TRUE(w);
    const reliability::WalCommits won = reliability::CountWalCommits(wal);
    EXPECT_EQ(reliability::CommitsBetween(start, won), 1);
    EXPECT_EQ(d.Level(), 4);
    EXPECT_EQ(d.PendingRewardLevel(), 3);
    Tap(w->claimBtn.Get());
    EXPECT_EQ(reliability::CommitsBetween(won, reliability::CountWalCommits(wal)), 1);
    EXPECT_EQ(d.Gem(), 100);
    EXPECT_EQ(d.PendingRewardLevel(), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("PendingRewardLevel"));
}

// A run ended between a win and its reward: the next start offers that reward before the home
// bar, pays it once, and leaves the level and the money alone.
TEST_F(Outcome, ARewardLeftUnpaidIsOfferedAgainAtTheNextStartAndPaidOnce) {
    LocalData& d = LocalData::Instance();
    d.SetLevel(4);
    d.SetPendingRewardLevel(3);
    d.SetGem(50);
    const int money = d.Money();
    Boot(60);
    ASSERT_TRUE(Trace::Open(trace.string()));
    EXPECT_FALSE(wm().WndIsShowing("GameCom"));
    auto* w = dynamic_cast<SucWnd*>(wm().GetWndByResName("EndCom"));
    ASSERT_TRUE(w && wm().WndIsShowing("EndCom"));
    EXPECT_EQ(Shown(w->levelTxt.Get()), "LEVEL 3 COMPLETE");
    PointerAt(w, 300);
    engine.RunFrames(1);
    Tap(w->doubleBtn.Get());
    EXPECT_EQ(d.Gem(), 350);
    EXPECT_EQ(d.PendingRewardLevel(), 0);
    EXPECT_LT(RunUntilClosed(w), 1000);
    engine.RunFrames(40);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    EXPECT_EQ(d.Level(), 4);
    EXPECT_EQ(d.Money(), money);
    EXPECT_FALSE(SucWnd::OfferPendingReward());  // the next start goes to the home bar
    EXPECT_EQ(d.Gem(), 350);
    EXPECT_TRUE(Events("victory").empty());
    auto built = Events("level_built");
    ASSERT_EQ(built.size(), 1u);  // afresh, as after every victory screen
    EXPECT_NE(built[0].find(R"("level":4,"id":"4")"), std::string::npos) << built[0];
    auto reward = Events("reward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_NE(reward[0].find(R"("kind":"multiplied","gems":300,"multiplier":3.0})"),
              std::string::npos)
        << reward[0];
}

// Without its screen's package the owed reward is paid plainly at the start, with one line;
// an owed level past the current one is a changed store: dropped, with one line.
TEST_F(Outcome, AnOwedRewardWithoutItsScreenIsPaidPlainAndAForgedOneIsDropped) {
    // The game's packages, less the victory screen's.
    const std::filesystem::path root = dir / "assets";
    std::filesystem::create_directories(root / "UI");
    for (auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(uikit::UIPackage::Root()) / "UI"))
        if (e.path().filename() != "EndPackag.json")
            std::filesystem::copy_file(e.path(), root / "UI" / e.path().filename());
    uikit::UIPackage::RemovePackage("EndPackag");
    uikit::UIPackage::SetRoot(root);
    LocalData& d = LocalData::Instance();
    d.SetLevel(4);
    d.SetPendingRewardLevel(3);
    test::LogCapture logs;
    Boot(60);
    uikit::UIPackage::SetRoot({});
    uikit::UIPackage::RemovePackage("EndPackag");
    EXPECT_EQ(logs.Count("cannot be built to offer the reward of level 3"), 1);
    EXPECT_TRUE(wm().WndIsShowing("GameCom"));
    EXPECT_EQ(d.Gem(), 100);
    EXPECT_EQ(d.PendingRewardLevel(), 0);

    d.SetPendingRewardLevel(9);
    EXPECT_FALSE(SucWnd::OfferPendingReward());
    EXPECT_EQ(logs.Count("owed for level 9, past level 4"), 1);
    EXPECT_EQ(d.Gem(), 100);
    EXPECT_FALSE(engine::Prefs::HasKey("PendingRewardLevel"));
}

}  // namespace
