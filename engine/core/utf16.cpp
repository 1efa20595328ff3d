/*
 * Measures, cuts and converts text between UTF-8 and UTF-16. The UTF-8 side goes through
 * DecodeUtf8 and AppendUtf8, so lengths, prefixes and conversions agree on how malformed input
 * counts.
 */
#include "engine/core/utf16.h"

#include <cstdint>

#include "engine/core/utf8.h"

namespace engine {

namespace {

size_t Utf16Units(uint32_t cp) {
    return cp > 0xFFFF ? 2 : 1;
}

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
    size_t n = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) n += Utf16Units(cp);
    return n;
}

std::string Utf16Prefix(std::string_view utf8, size_t units) {
    std::string out;
    size_t used = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (used == units) break;
        size_t w = Utf16Units(cp);
        // For "a" followed by an emoji and units = 2, "a" uses one unit and the emoji needs two,
        // so U+FFFD fills the second.
        if (used + w > units) {
            // Only the high surrogate would fit: a lone half has no UTF-8 form.
            AppendUtf8(out, kReplacementChar);
            break;
        }
        AppendUtf8(out, cp);
        used += w;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, since no code point takes more UTF-16 units than it took bytes.
    out.reserve(utf8.size());
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here; its top ten bits (0x3D) give 0xD83D and its low ten
            // (0x200) give 0xDE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low half was used up with the high one; without this step it would be read again
            // as a lone surrogate.
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            u = kReplacementChar;  // a lone surrogate
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace engine
