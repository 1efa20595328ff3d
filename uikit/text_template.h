#pragma once
// Template variables in texts: "{name=default}" shows the value set for `name`, or `default`
// while none is set ("{name}" has an empty default). Anything else, unmatched braces
// included, is shown as written.
#include <map>
#include <string>
#include <string_view>

namespace uikit {

std::string ApplyTemplate(std::string_view text, const std::map<std::string, std::string>& vars);

}  // namespace uikit
