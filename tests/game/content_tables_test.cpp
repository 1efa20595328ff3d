/*
 * Pins down the level, upgrade and boss tables. Selected rows are compared with literal values,
 * then loops check the formulas and naming rules that hold across a whole table, and boss rows are
 * compared with the level rows they point to. The remaining tests cover how a cell's text becomes
 * an integer and that a repeated load leaves existing rows in place.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "game/content/boss_config.h"
#include "game/content/level_config.h"
#include "game/content/table_text.h"
#include "game/content/update_config.h"
#include "tests/game/log_capture.h"

using namespace game;

namespace {

// Ids are strings, and an id just outside 1 to 42 gives null instead of a neighbouring row.
TEST(LevelTable, SpotRowsAndRegularities) {
    ASSERT_EQ(Level_Config::GetAll().size(), 42u);
    const auto* r1 = Level_Config::Get("1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->DrowPerfab, "Level_1");
    EXPECT_EQ(r1->BossPerfab, "Boss_18");
    EXPECT_EQ(r1->Reward, 500);
    EXPECT_EQ(r1->Effect, "");
    const auto* r18 = Level_Config::Get("18");  // layouts wrap after 17
    ASSERT_TRUE(r18);
    EXPECT_EQ(r18->DrowPerfab, "Level_1");
    EXPECT_EQ(r18->BossPerfab, "Boss_16");
    const auto* r42 = Level_Config::Get("42");
    ASSERT_TRUE(r42);
    EXPECT_EQ(r42->BossPerfab, "Boss_15");
    EXPECT_EQ(r42->Reward, 2550);
    EXPECT_EQ(r42->Effect, "Effect9");
    EXPECT_EQ(Level_Config::Get("43"), nullptr);
    EXPECT_EQ(Level_Config::Get("0"), nullptr);
    int typed = 0;
    for (auto& [id, row] : Level_Config::GetAll()) {
        int n = std::stoi(id);
        EXPECT_EQ(row.ID, id);
        // Level 1 gives 500 and level 42 gives 2550, matching the literal rows above.
        EXPECT_EQ(row.Reward, 450 + 50 * n) << id;
        // Dropping the three-character prefix leaves the part that the JS_ and JB_ names must
        // share.
        EXPECT_EQ(row.SwordPerfab_1.substr(3), row.Perfab_2.substr(3)) << id;
        EXPECT_EQ(row.SwordPerfab_1.substr(0, 3), "JS_");
        EXPECT_EQ(row.Perfab_2.substr(0, 3), "JB_");
        // Adds up Type over the rows. Together with the next check, which ties Type 1 to a
        // non-empty Effect, the total catches a row that gains or loses its effect.
        typed += row.Type;
        EXPECT_EQ(row.Type == 1, !row.Effect.empty()) << id;
    }
    EXPECT_EQ(typed, 9);
}

TEST(UpgradeTable, SpotRowsAndRules) {
    ASSERT_EQ(Update_Config::GetAll().size(), 50u);
    const auto* r1 = Update_Config::Get("1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->HP, 1000);
    EXPECT_EQ(r1->ATK, 50);
    EXPECT_EQ(r1->SPEED, 1000);
    EXPECT_EQ(r1->COST_1 + r1->COST_2 + r1->COST_3, 0);
    EXPECT_EQ(r1->PERFAB_2, "JS_21");
    EXPECT_EQ(r1->PERFAB_3, "JB_21");
    EXPECT_EQ(r1->DESC_1, "Quick");
    const auto* r24 = Update_Config::Get("24");
    ASSERT_TRUE(r24);
    EXPECT_EQ(r24->PERFAB_2, "JS_21");
    EXPECT_EQ(r24->PERFAB_3, "JS_21");
    EXPECT_EQ(r24->DESC_1, "Slicer");
    const auto* r50 = Update_Config::Get("50");
    ASSERT_TRUE(r50);
    EXPECT_EQ(r50->HP, 5900);
    EXPECT_EQ(r50->COST_1, 7350);
    EXPECT_EQ(r50->ATK, 540);
    EXPECT_EQ(r50->SPEED, 510);
    EXPECT_EQ(Update_Config::Get("51"), nullptr);
    // Stats and costs are linear in the id. For row 50: HP 900 + 5000 = 5900, COST_1 150 * 49 =
    // 7350, and SPEED 1010 - 500 = 510, so SPEED falls as the others rise.
    for (auto& [id, r] : Update_Config::GetAll()) {
        int n = std::stoi(id);
        EXPECT_EQ(r.HP, 900 + 100 * n);
        EXPECT_EQ(r.COST_1, 150 * (n - 1));
        EXPECT_EQ(r.ATK, 40 + 10 * n);
        EXPECT_EQ(r.COST_2, 100 * (n - 1));
        EXPECT_EQ(r.SPEED, 1010 - 10 * n);
        EXPECT_EQ(r.COST_3, 100 * (n - 1));
        EXPECT_EQ(r.DESC_1, r.DESC_2);
        // The naming rule changes after row 23: JS_21 pairs with JB_21 in row 1, but row 24 holds
        // JS_21 in both columns.
        if (n <= 23)
            EXPECT_EQ(r.PERFAB_3, "JB_" + r.PERFAB_2.substr(3)) << id;
        else
            EXPECT_EQ(r.PERFAB_3, r.PERFAB_2) << id;
    }
}

// Boss rows duplicate columns of the level named by LvID, so an edit to one table has to be made
// in the other too.
TEST(BossTable, RowsRepeatTheirLevelRows) {
    ASSERT_EQ(Boss_Config::GetAll().size(), 9u);
    int last = 0;
    for (auto& [id, b] : Boss_Config::GetAll()) {
        const auto* lv = Level_Config::Get(std::to_string(b.LvID));
        ASSERT_TRUE(lv) << id;
        EXPECT_EQ(b.BossPerfab, lv->BossPerfab) << id;
        EXPECT_EQ(b.SwordPerfab_1, lv->SwordPerfab_1) << id;
        EXPECT_EQ(b.Perfab_2, lv->Perfab_2) << id;
        EXPECT_EQ(b.Effect, lv->Effect) << id;
        // Starting from 0, this requires positive level numbers that strictly increase in
        // iteration order, which also rules out two bosses on one level.
        EXPECT_GT(b.LvID, last);
        last = b.LvID;
    }
    EXPECT_EQ(Boss_Config::Get("1")->LvID, 3);
    EXPECT_EQ(Boss_Config::Get("9")->LvID, 42);
    EXPECT_EQ(Boss_Config::Get("10"), nullptr);
}

// Table cells are decimal text: anything else reads as 0 with one log line, never an exception.
TEST(ContentTables, CellsThatAreNotIntegersReadAsZeroWithOneLine) {
    // The rows include the largest int, which is accepted, and a value one below the smallest,
    // which reads as 0. A leading space or trailing letter rejects the whole cell; no partial
    // number is kept.
    struct Row {
        const char* text;
        int value;
        bool logged;
    } rows[] = {
        {"450", 450, false},
        {"-7", -7, false},
        {"0", 0, false},
        {"2147483647", INT_MAX, false},
        {"", 0, true},
        {"12a", 0, true},
        {" 5", 0, true},
        {"1.5", 0, true},
        {"99999999999", 0, true},
        {"-2147483649", 0, true},
    };
    for (const Row& r : rows) {
        // A fresh capture for each row keeps one cell's log lines out of the next cell's count.
        test::LogCapture lines;
        EXPECT_EQ(ParseTableInt(r.text, "probe cell"), r.value) << "'" << r.text << "'";
        EXPECT_EQ(lines.Count("probe cell"), r.logged ? 1 : 0) << "'" << r.text << "'";
        // Counts all captured lines, so an extra message without the cell's label fails too.
        EXPECT_EQ(int(lines.Lines().size()), r.logged ? 1 : 0) << "'" << r.text << "'";
    }
}

// Loading a table again keeps every row object where it was, with the same content: callers
// keep the `const Row*` that Get gave them.
template <class Table>
void ExpectLoadAgainReplacesNothing() {
    using Row = std::remove_cvref_t<decltype(*Table::Get(""))>;
    // Keeps each row's address and a copy of its content. The address reveals a row that was
    // replaced, and the copy reveals one overwritten in place.
    std::map<std::string, std::pair<const Row*, Row>> before;
    for (const auto& [id, row] : Table::GetAll()) before.emplace(id, std::pair{&row, row});
    // An empty table would otherwise pass, as the loop below would have nothing to compare.
    ASSERT_FALSE(before.empty());
    Table::Load();
    ASSERT_EQ(Table::GetAll().size(), before.size());
    for (const auto& [id, was] : before) {
        EXPECT_EQ(Table::Get(id), was.first) << id;
        EXPECT_TRUE(*was.first == was.second) << id;  // read through the kept pointer
    }
}

TEST(ContentTables, LoadAgainReplacesNothing) {
    ExpectLoadAgainReplacesNothing<Level_Config>();
    ExpectLoadAgainReplacesNothing<Update_Config>();
    ExpectLoadAgainReplacesNothing<Boss_Config>();
}

}  // namespace
