// Text counted in UTF-16 code units, as the game counts lengths and types text out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/utf16.h"

namespace {

using engine::Utf16Length;
using engine::Utf16Prefix;

const std::string kRep = "\xEF\xBF\xBD";       // U+FFFD
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16

struct Utf16Case {
    const char* name;
    std::string in;
    size_t length;
    std::vector<std::pair<size_t, std::string>> prefixes;  // units -> expected UTF-8
};

TEST(Utf16, LengthAndPrefixCountCodeUnits) {
    const Utf16Case cases[] = {
        {"empty", "", 0, {{0, ""}, {3, ""}}},
        {"ascii", "Lv.3", 4, {{0, ""}, {2, "Lv"}, {4, "Lv.3"}, {9, "Lv.3"}}},
        {"two-byte", "\xC3\xA9t\xC3\xA9", 3, {{1, "\xC3\xA9"}, {2, "\xC3\xA9t"}}},
        {"three-byte", "\xE4\xB8\xAD\xE6\x96\x87", 2, {{1, "\xE4\xB8\xAD"}}},
        {"pair in the middle",
         "a" + kGrin + "b",
         4,
         {{1, "a"}, {2, "a" + kRep}, {3, "a" + kGrin}, {4, "a" + kGrin + "b"}}},
        {"pairs only", kGrin + kGrin, 4, {{1, kRep}, {2, kGrin}, {3, kGrin + kRep}}},
        {"stray continuation", "a\x80z", 3, {{2, "a" + kRep}, {5, "a" + kRep + "z"}}},
        {"truncated", "\xE4\xB8", 1, {{1, kRep}}},
        {"overlong",
         "\xC0\xAF"
         "x",
         2,
         {{1, kRep}, {2, kRep + "x"}}},
        {"encoded surrogate", "\xED\xA0\x80", 1, {{1, kRep}}},
        {"broken four-byte", "\xF0\x9F(", 2, {{1, kRep}, {2, kRep + "("}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16Length(c.in), c.length);
        for (const auto& [units, want] : c.prefixes)
            EXPECT_EQ(Utf16Prefix(c.in, units), want) << units;
        // Every prefix is well-formed UTF-8 of exactly the asked length (or the whole text).
        for (size_t units = 0; units <= c.length + 1; ++units) {
            std::string p = Utf16Prefix(c.in, units);
            EXPECT_EQ(Utf16Length(p), std::min(units, c.length)) << units;
            EXPECT_EQ(Utf16Prefix(p, units), p) << units;
        }
    }
}

}  // namespace
