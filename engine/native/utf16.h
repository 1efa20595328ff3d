#pragma once
// Java strings are UTF-16; ours are UTF-8. JNI's own "UTF" functions use modified UTF-8, which
// breaks characters outside the basic plane (emoji), so the bridge converts itself.
// Malformed input becomes U+FFFD rather than failing.
#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
