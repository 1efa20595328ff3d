/*
 * Turns UTF-8 bytes into code points and code points back into bytes. The decoder takes the length
 * from the lead byte, gathers the continuation bytes and judges the value last; it has no failure
 * result, only replacement characters. The encoder does not check its input.
 */
#include "engine/core/utf8.h"

namespace engine {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        uint8_t b = uint8_t(s[i]);
        int len = 0;
        uint32_t cp = 0, min = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            // min is the smallest value that needs this length. The bytes C0 80 decode to 0, below
            // 0x80, and so are caught as overlong.
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        int k = 1;
        for (; k < len && i + size_t(k) < n; ++k) {
            uint8_t c = uint8_t(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (k < len) {
            // Truncated: replace what was read, resume at the byte that broke it.
            out.push_back(kReplacementChar);
            // k counts the lead byte too, so the loop moves on by at least one. E2 82 41 gives one
            // U+FFFD and then 'A'.
            i += size_t(k);
            continue;
        }
        i += size_t(len);
        // The whole sequence is already consumed, so a bad value costs one replacement, not one
        // per byte.
        bool bad = cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(bad ? kReplacementChar : cp);
    }
    return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives C3 from its upper bits and A9 from its low six.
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

}  // namespace engine
