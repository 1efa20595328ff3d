// The kill test's judge: a table of store transitions a killed run could leave, and whether
// each one is sound.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "progress_check.h"
#include "tests/prefs/temp_dir.h"

namespace reliability {
namespace {

// Every row sends a stored progress before and after, plus the trace text of the run between them,
// through ReadTrace and CheckStep, then compares the faults with the text the row expects. Prices
// and payouts are looked up through PriceOfGrade and RewardOfLevel, so the rows follow the game's
// tables instead of fixed sums. Many rows come in pairs around one rule: a single stored step may
// lack its trace line if its sums match the tables, while two such steps, or one with a wrong sum,
// are faults.
struct StepCase {
    const char* name;
    Progress before, after;
    std::string trace;  // the run's trace file
    const char* fault;  // text of the expected fault, or empty when the step is sound
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

// The price of speed grade 2 (read when the cases are made: the table is built on first use),
// and a progress with one thing changed.
int Price() {
    // A missing table row gives -1, which would turn `1000 - Price()` into 1001, so the purchase
    // rows need speed grade 2 to exist.
    return PriceOfGrade(0, 2);
}
// Takes the level a victory leads to: a win at level 3 pays Reward(4), while a defeat at level 3
// pays Reward(3) / 2.
int Reward(int level) {
    return RewardOfLevel(level);
}
// Only the speed grade varies; attack and health stay at 1, so a row can be at fault for one grade
// at most. The braces fill Progress in declaration order, so reordering its fields would mix up
// the values.
Progress With(int level, int money, int gem, int speed, int owed = 0) {
    return Progress{level, money, gem, {speed, 1, 1}, owed};
}
// The closing newline marks the line as complete. An unreadable last line without one passes as
// cut by the kill, while an unreadable line that has one is a fault.
std::string Purchase(int grade, int price) {
    return R"({"frame":1,"t":0.010,"event":"purchase","kind":"speed","grade":)" +
           std::to_string(grade) + R"(,"price":)" + std::to_string(price) + "}\n";
}
const std::string kReward =
    R"({"frame":3,"t":0.030,"event":"reward","kind":"plain","gems":10,"multiplier":1})"
    "\n";
// The traced 50 is taken as it stands, so 1000 -> 1050 is sound whatever the table says. Only a
// victory without its line has to match Reward(4).
const std::string kVictory = R"({"frame":2,"t":0.020,"event":"victory","level":3,"money":50})"
                             "\n";

class StepTable : public testing::TestWithParam<StepCase> {};

TEST_P(StepTable, JudgesTheStep) {
    const StepCase& c = GetParam();
    test::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadTrace opens it.
    std::ofstream(dir.path() / "trace.jsonl", std::ios::binary) << c.trace;
    std::vector<std::string> faults =
        CheckStep(c.before, c.after, ReadTrace(dir.path() / "trace.jsonl"));
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    // An empty expectation allows no fault at all. Otherwise one match anywhere in the joined text
    // is enough, and further faults beside it are accepted.
    if (std::string(c.fault).empty())
        EXPECT_TRUE(faults.empty()) << all;
    else
        EXPECT_NE(all.find(c.fault), std::string::npos) << all;
}

// A win stores the level just beaten as owed: going from 3 to 4 leaves owed at 3, and an owed
// level of 1 at level 4 is a fault. The reward count starts with what was owed before and adds the
// wins, so owing one and tracing two rewards reads "2 paid, 1 owed".
INSTANTIATE_TEST_SUITE_P(
    Steps, StepTable,
    testing::Values(
        StepCase{"nothing happened", With(3, 900, 4, 1), With(3, 900, 4, 1), "", ""},
        StepCase{"a traced purchase", With(3, 1000, 0, 1), With(3, 1000 - Price(), 0, 2),
                 Purchase(2, Price()), ""},
        StepCase{"a purchase stored, killed before its trace line", With(3, 1000, 0, 1),
                 With(3, 1000 - Price(), 0, 2), "", ""},
        StepCase{"a grade raised without its money", With(3, 1000, 0, 1), With(3, 1000, 0, 2), "",
                 "money 1000 -> 1000"},
        StepCase{"money paid without its grade", With(3, 1000, 0, 1), With(3, 1000 - Price(), 0, 1),
                 Purchase(2, Price()), "purchases traced"},
        StepCase{"money paid, no grade, no line", With(3, 1000, 0, 1),
                 With(3, 1000 - Price(), 0, 1), "", "money 1000 ->"},
        StepCase{"a purchase traced at a wrong price", With(3, 1000, 0, 1),
                 With(3, 999 - Price(), 0, 2), Purchase(2, Price() + 1), "its price is"},
        StepCase{"the level went back", With(5, 1000, 0, 1), With(4, 1000, 0, 1), "",
                 "went back from 5 to 4"},
        StepCase{"a grade went back", With(5, 1000, 0, 3), With(5, 1000, 0, 2), "",
                 "speed grade went back"},
        StepCase{"a traced victory", With(3, 1000, 0, 1), With(4, 1050, 0, 1, 3), kVictory, ""},
        StepCase{"a victory stored, killed before its trace line", With(3, 1000, 0, 1),
                 With(4, 1000 + Reward(4), 0, 1, 3), "", ""},
        StepCase{"an untraced victory that paid a wrong sum", With(3, 1000, 0, 1),
                 With(4, 1001 + Reward(4), 0, 1, 3), "", "money 1000 ->"},
        StepCase{"a victory that paid nothing", With(3, 1000, 0, 1), With(4, 1000, 0, 1, 3), "",
                 "money 1000 -> 1000"},
        StepCase{"a defeat paid, killed before its trace line", With(3, 1000, 0, 1),
                 With(3, 1000 + Reward(3) / 2, 0, 1), "", ""},
        StepCase{"money from nowhere", With(3, 1000, 0, 1), With(3, 1007, 0, 1), "",
                 "money 1000 -> 1007"},
        StepCase{"two stored steps without lines", With(3, 1000, 0, 1),
                 With(4, 1000 - Price() + Reward(4), 0, 2, 3), "", "2 stored steps"},
        StepCase{"a victory traced, the level kept", With(3, 1000, 0, 1), With(3, 1050, 0, 1),
                 kVictory, "victories traced"},
        StepCase{"gems as rewarded", With(3, 1000, 5, 1, 2), With(3, 1000, 15, 1), kReward, ""},
        StepCase{"a reward stored, killed before its trace line", With(3, 1000, 5, 1, 2),
                 With(3, 1000, 25, 1), "", ""},
        StepCase{"a reward and a purchase without lines", With(3, 1000, 5, 1, 2),
                 With(3, 1000 - Price(), 25, 2), "", "2 stored steps"},
        StepCase{"gems lost", With(3, 1000, 5, 1, 2), With(3, 1000, 4, 1), kReward, "gems 5 -> 4"},
        StepCase{"a win and its reward in one run", With(3, 1000, 5, 1), With(4, 1050, 15, 1),
                 kVictory + kReward, ""},
        StepCase{"a win whose reward is neither paid nor owed", With(3, 1000, 0, 1),
                 With(4, 1050, 0, 1), kVictory, "rewards: 0 paid, 1 owed"},
        StepCase{"a reward paid twice", With(3, 1000, 5, 1, 2), With(3, 1000, 25, 1),
                 kReward + kReward, "rewards: 2 paid, 1 owed"},
        StepCase{"a reward nothing owed", With(3, 1000, 5, 1), With(3, 1000, 15, 1), kReward,
                 "rewards: 1 paid, 0 owed"},
        StepCase{"a reward still owed", With(3, 1000, 5, 1, 2), With(3, 1000, 5, 1, 2), "", ""},
        StepCase{"a reward owed for another level", With(3, 1000, 0, 1), With(4, 1050, 0, 1, 1),
                 kVictory, "a reward owed for level 1 at level 4"},
        StepCase{"a last line cut by the kill", With(3, 1000, 0, 1), With(3, 1000, 0, 1),
                 R"({"frame":2,"t":0.020,"event":"purch)", ""},
        StepCase{"a garbled line", With(3, 1000, 0, 1), With(3, 1000, 0, 1), "{\"frame\":\n",
                 "unreadable trace line"}),
    [](const testing::TestParamInfo<StepCase>& info) {
        // Test names may hold only letters, digits and underscores, so "gems lost" becomes
        // "gems_lost". Two row names that differ only in spaces or punctuation would collide, and
        // googletest refuses duplicates.
        std::string n;
        // The cast matters because std::isalnum is undefined for a negative char.
        for (const char* p = info.param.name; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

}  // namespace
}  // namespace reliability
