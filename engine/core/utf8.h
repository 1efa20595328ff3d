#pragma once
// UTF-8 to code points and back. Malformed bytes (stray continuations, overlongs, surrogates,
// values past U+10FFFF, truncated sequences) each become U+FFFD, so bad text still shows
// something.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr uint32_t kReplacementChar = 0xFFFD;
std::vector<uint32_t> DecodeUtf8(std::string_view s);
// Appends the UTF-8 form of `cp` (a valid scalar value) to `out`.
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace engine
