// Each player action that changes two stored values (a purchase, a won level) stores them in one
// commit, so no kill can keep one without the other. Counted in the store's log as the running
// game wrote it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/prefs.h"
#include "game/core/local_data.h"
#include "game/fight/fight_record.h"
#include "game/ui/framework/window_manager.h"
#include "game/ui/screens/game_com.h"
#include "progress_check.h"
#include "tests/game/game_fixture.h"
#include "wal_commits.h"

namespace reliability {
namespace {

using game::GameCom;
using game::LocalData;

struct ActionCase {
    const char* name;
    std::function<void(GameCom&, engine::Engine&)> act;
    std::function<int(LocalData&)> changed;      // the value the action raises
    std::function<int(LocalData&)> moneyChange;  // read before the action
};

std::function<int(LocalData&)> Paid(int money) {
    return [money](LocalData&) { return money; };
}

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class OneCommit : public test::GameFixture, public testing::WithParamInterface<ActionCase> {};

TEST_P(OneCommit, ActionIsOneTransaction) {
    const ActionCase& c = GetParam();
    LocalData::Instance().SetMoney(5000);
    Boot();
    auto* home = dynamic_cast<GameCom*>(game::WindowManager::Instance().GetWndByResName("GameCom"));
    ASSERT_TRUE(home);
    LocalData& d = LocalData::Instance();
    const int raisedBefore = c.changed(d), moneyBefore = d.Money(), paid = c.moneyChange(d);
    const auto wal = dir / "prefs.sqlite-wal";
    WalCommits before = CountWalCommits(wal);
    c.act(*home, engine);
    WalCommits after = CountWalCommits(wal);
    EXPECT_EQ(c.changed(d), raisedBefore + 1);
    EXPECT_EQ(d.Money(), moneyBefore + paid);
    EXPECT_EQ(CommitsBetween(before, after), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OneCommit,
    testing::Values(
        // Grade 1 to 2: speed and attack cost 100, health 150.
        ActionCase{"BuySpeed", [](GameCom& w, engine::Engine&) { w.OnClickUpSpeed(); },
                   [](LocalData& d) { return d.SpeedGrade(); }, Paid(-100)},
        ActionCase{"BuyAttack", [](GameCom& w, engine::Engine&) { w.OnClickUpAttack(); },
                   [](LocalData& d) { return d.AttGrade(); }, Paid(-100)},
        ActionCase{"BuyHealth", [](GameCom& w, engine::Engine&) { w.OnClickUpHp(); },
                   [](LocalData& d) { return d.HpGrade(); }, Paid(-150)},
        // The won fight's screen: the level advances and the next level's row pays.
        ActionCase{"Victory",
                   [](GameCom&, engine::Engine& e) {
                       game::FightRecord::End("player", 29);
                       auto& wm = game::WindowManager::Instance();
                       wm.CloseWnd("GameCom");
                       wm.OpenWnd("EndPackag", "EndCom", game::WndLayer::Midle);
                       e.RunFrames(40);
                   },
                   [](LocalData& d) { return d.Level(); },
                   [](LocalData& d) { return RewardOfLevel(d.Level() + 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
