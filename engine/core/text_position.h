#pragma once
// Where a byte offset falls in a text, so a parse error names a line and column a person can
// find in the file.
#include <cstddef>
#include <string>
#include <utility>

namespace engine {

// 1-based {line, column} of the byte-th character (nlohmann::json::parse_error::byte counts
// from 1).
std::pair<int, int> LineCol(const std::string& text, size_t byte);

}  // namespace engine
