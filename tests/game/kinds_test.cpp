#include <gtest/gtest.h>

#include "game/core/kinds.h"

#include <set>
#include <string>

#include "game/content/update_config.h"

using namespace game;

namespace {

// Each statistic has its own row, with the purchase trace's name and the table's price column
// the home bar always used for it.
TEST(Kinds, EveryStatHasItsOwnRow) {
    Update_ConfigData row;
    row.COST_1 = 11;
    row.COST_2 = 22;
    row.COST_3 = 33;
    struct Case {
        StatKind kind;
        const char* name;
        int price;
    };
    for (const Case& c : {Case{StatKind::Speed, "speed", 33}, Case{StatKind::Attack, "attack", 22},
                          Case{StatKind::Health, "health", 11}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stat(c.kind).kind, c.kind);
        EXPECT_STREQ(Stat(c.kind).name, c.name);
        EXPECT_EQ(PriceOf(c.kind, row), c.price);
    }
    std::set<std::string> names;
    for (const StatRow& r : StatRows()) names.insert(r.name);
    EXPECT_EQ(names.size(), StatRows().size());
}

TEST(Kinds, BoxTypesReadAsTheirKinds) {
    EXPECT_EQ(BoxKindOf(0), BoxKind::Attack);
    EXPECT_EQ(BoxKindOf(1), BoxKind::Speed);
    EXPECT_EQ(BoxKindOf(2), BoxKind::None);
    EXPECT_EQ(BoxKindOf(-1), BoxKind::None);
    EXPECT_STREQ(BoxName(BoxKind::Attack), "attack");
    EXPECT_STREQ(BoxName(BoxKind::Speed), "speed");
}

}  // namespace
