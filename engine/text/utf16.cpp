/*
 * Measures and cuts UTF-8 text in UTF-16 code units by way of code points, where those above
 * U+FFFF take two units. Malformed bytes count as one unit each, since DecodeUtf8 turns them into
 * U+FFFD.
 */
#include "engine/text/utf16.h"

#include <cstdint>

#include "engine/text/utf8.h"

namespace engine {

namespace {

size_t Utf16Units(uint32_t cp) {
    return cp > 0xFFFF ? 2 : 1;
}

void AppendCodePointUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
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
        // With units 2, an 'a' followed by U+1F600 has used 1 and would need 2 more, so the result
        // is 'a' plus U+FFFD, again 2 units long.
        if (used + w > units) {
            // Only the high surrogate would fit: a lone half has no UTF-8 form.
            AppendCodePointUtf8(out, kReplacementChar);
            break;
        }
        AppendCodePointUtf8(out, cp);
        used += w;
    }
    return out;
}

}  // namespace engine
