#pragma once
// The game counts text in UTF-16 code units (lengths, substrings, typing text out), and Java
// strings are UTF-16, while every string we hold is UTF-8. These helpers bridge the two. Input
// decodes as DecodeUtf8 does: each malformed byte run is one U+FFFD, one unit. Characters past
// U+FFFF take two units (a surrogate pair).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Length of `utf8` in UTF-16 code units.
size_t Utf16Length(std::string_view utf8);

// The first `units` UTF-16 code units of `utf8`, as UTF-8 (the whole text when it is shorter).
// A cut through a surrogate pair leaves U+FFFD in that character's place, so the result is
// always valid UTF-8 and exactly `units` long when the text is long enough.
std::string Utf16Prefix(std::string_view utf8, size_t units);

// Whole-string conversions. JNI's own "UTF" functions use modified UTF-8, which breaks
// characters outside the basic plane (emoji), so the native bridge converts with these. A lone
// surrogate in UTF-16 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
