/*
 * Checks UTF-8 to UTF-16 conversion and back with tables of named cases. Well-formed text has to
 * convert exactly in both directions. Malformed input is tested one way only, since the
 * replacement character U+FFFD takes the place of the bad units and the original cannot be
 * recovered.
 */
#include <gtest/gtest.h>

#include "engine/core/utf16.h"

namespace {

struct RoundTripCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case prints its name
// instead of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf16RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Utf16RoundTrip, BothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(engine::Utf16ToUtf8(c.utf16), c.utf8);
}

// The emoji is U+1F600: less 0x10000 that leaves 0xF600, whose top ten bits give 0xD800 + 0x3D =
// 0xD83D and low ten bits 0xDC00 + 0x200 = 0xDE00. The NUL case passes its length of 3, because a
// string built from the bare literal would end at "a".
INSTANTIATE_TEST_SUITE_P(Cases, Utf16RoundTrip,
                         ::testing::Values(RoundTripCase{"empty", "", u""},
                                           RoundTripCase{"ascii", "Videos", u"Videos"},
                                           RoundTripCase{"two_byte", "\xC3\xA9", u"\u00E9"},
                                           RoundTripCase{"cjk", "\xE4\xB8\xAD", u"\u4E2D"},
                                           RoundTripCase{"emoji_is_a_surrogate_pair",
                                                         "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                                           RoundTripCase{"nul_inside", std::string("a\0b", 3),
                                                         std::u16string(u"a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Malformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(Utf8Malformed, BecomesReplacementCharacters) {
    EXPECT_EQ(engine::Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// What is fixed here is the number of replacements as well as their place. E4 announces three
// bytes, so E4 B8 at the end of the text is one cut-short sequence and gives one U+FFFD, not two.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Malformed,
                         ::testing::Values(BadCase{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                                           BadCase{"cut_short_is_one_replacement", "a\xE4\xB8",
                                                   u"a\uFFFD"},
                                           BadCase{"overlong", "\xC0\xAF", u"\uFFFD"},
                                           BadCase{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD"},
                                           BadCase{"invalid_lead", "\xFF", u"\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, LoneSurrogateBecomesReplacement) {
    EXPECT_EQ(engine::Utf16ToUtf8(std::u16string(u"x\xD83Dy")), "x\xEF\xBF\xBDy");
}

}  // namespace
