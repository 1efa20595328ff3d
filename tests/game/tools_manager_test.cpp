/*
 * Checks the helpers of ToolsManager one by one: number and time texts, shortened amounts,
 * shuffling and material modes. Most tests walk a table of inputs and expected results and name
 * the failing input in the message. Shuffling is tested by reseeding the engine's random generator
 * before each run, so its outcomes can be repeated.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/core/tools_manager.h"

using namespace game;

namespace {

class Tools : public ::testing::Test {
  protected:
    // Declared before tools so that the engine exists when the manager is first fetched; members
    // are initialised in declaration order.
    engine::Engine engine;
    ToolsManager& tools = ToolsManager::Instace();
};

TEST_F(Tools, NumberFormatting) {
    // The count is a minimum width: shorter numbers are filled on the left, longer ones are never
    // cut. A minus sign counts as a character, so -5 already fills a width of 2.
    struct Row {
        int target, count;
        const char* fill;
        const char* out;
    } rows[] = {
        {5, 2, "0", "05"},    {0, 2, "0", "00"},  {9, 2, "0", "09"},   {10, 2, "0", "10"},
        {123, 2, "0", "123"}, {5, 3, "0", "005"}, {15, 3, "0", "015"}, {25, 3, "0", "025"},
        {100, 3, "0", "100"}, {7, 1, "0", "7"},   {3, 4, "x", "xxx3"}, {-5, 2, "0", "-5"},
    };
    for (auto& r : rows)
        EXPECT_EQ(tools.NumberFormatString(r.target, r.count, r.fill), r.out)
            << r.target << "/" << r.count;
}

TEST_F(Tools, ElapsedTimes) {
    // Hours do not wrap at a day, so 360000 s is 100 hours. The short form drops whole hours,
    // turning 3725 s into 02:05, and negative times show as zero.
    struct Row {
        int seconds;
        const char* hms;
        const char* ms;
    } rows[] = {
        {59, "00:00:59", "00:59"}, {3600, "01:00:00", "00:00"}, {3725, "01:02:05", "02:05"},
        {0, "00:00:00", "00:00"},  {-5, "00:00:00", "00:00"},   {360000, "100:00:00", "00:00"},
    };
    for (auto& r : rows) {
        EXPECT_EQ(tools.GetElapsedFormat(r.seconds), r.hms) << r.seconds;
        EXPECT_EQ(tools.GetElapsedFormatT(r.seconds), r.ms) << r.seconds;
    }
}

TEST_F(Tools, NumberUnits) {
    // Amounts are cut, not rounded: 25000 / 10000 gives 2W. The rows put K at 10^3, W at 10^4, B
    // at 10^7, M at 10^10 and Q at 10^13; negative amounts stay as they are.
    struct Row {
        int64_t n;
        const char* out;
    } rows[] = {
        {999, "999"},           {1000, "1K"},      {9999, "9K"},     {10000, "1W"},
        {25000, "2W"},          {9999999, "999W"}, {30000000, "3B"}, {10000000000, "1M"},
        {10000000000000, "1Q"}, {-5000, "-5000"},  {0, "0"},
    };
    for (auto& r : rows) EXPECT_EQ(tools.NumberUnit(r.n), r.out) << r.n;
}

TEST_F(Tools, ShuffleKeepsElementsAndUsesTheSeededGenerator) {
    const std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = [&](uint32_t seed) {
        // Reseeding on every call makes the order depend on the seed alone, not on earlier
        // shuffles.
        engine::Random::InitState(seed);
        auto list = tools.ArrToList(a);
        EXPECT_EQ(&tools.SortList(list), &list);  // in place
        return list;
    };
    const auto first = shuffled(9);
    EXPECT_NE(first, a);             // it moves things
    EXPECT_EQ(shuffled(9), first);   // the same seed, the same order
    EXPECT_NE(shuffled(10), first);  // another seed, another order
    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, a);  // the same elements

    // Every element reaches every place about equally often over many seeds (1000 / 8 = 125
    // expected per cell): a shuffle that favours places, or skips some, is seen here.
    int counts[8][8] = {};
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        const auto list = shuffled(seed);
        for (int place = 0; place < 8; ++place) ++counts[list[place] - 1][place];
    }
    for (int e = 0; e < 8; ++e)
        for (int place = 0; place < 8; ++place) {
            // The spread of a cell is about sqrt(1000 * 1/8 * 7/8), or 10.5, so both limits lie
            // over four spreads from 125. The seeds are fixed, so the result does not vary between
            // runs.
            EXPECT_GT(counts[e][place], 80) << "element " << e + 1 << " at " << place;
            EXPECT_LT(counts[e][place], 170) << "element " << e + 1 << " at " << place;
        }
}

TEST_F(Tools, MaterialRenderingModes) {
    using M = ToolsManager::RenderingMode;
    struct Row {
        M mode;
        int src, dst, zwrite;
        bool test, blend, pre;
        int queue;
        float modeF;
    } rows[] = {
        {M::Opaque, 1, 0, 1, false, false, false, -1, 0},
        {M::Cutout, 1, 0, 1, true, false, false, 2450, 1},
        {M::Fade, 5, 10, 0, false, true, false, 3000, 2},
        {M::Transparent, 1, 10, 0, false, false, true, 3000, 3},
    };
    for (auto& r : rows) {
        engine::Material m;
        // Only the Cutout row expects this keyword to be still on afterwards.
        m.EnableKeyword("_ALPHATEST_ON");  // stale state the switch must clear
        tools.SetMaterialRenderingMode(m, r.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), r.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), r.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), r.zwrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), r.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), r.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), r.pre);
        EXPECT_EQ(m.renderQueue, r.queue);
        EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), r.modeF);
    }
    engine::Material untouched;
    // 7 is none of the four modes in the table, and such a value must leave the material without
    // even a _Mode property.
    tools.SetMaterialRenderingMode(untouched, M(7));
    EXPECT_FALSE(untouched.HasProperty("_Mode"));
}

}  // namespace
