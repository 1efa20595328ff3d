#pragma once
// UTF-8 to code points. Malformed bytes (stray continuations, overlongs, surrogates, values
// past U+10FFFF, truncated sequences) each become U+FFFD, so bad text still shows something.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

constexpr uint32_t kReplacementChar = 0xFFFD;
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace engine
