/*
 * Finds a line and column by scanning from the start and counting newlines.
 */
#include "engine/core/text_position.h"

namespace engine {

std::pair<int, int> LineCol(const std::string& text, size_t byte) {
    int line = 1, col = 1;
    // In "ab\ncd", byte 5 is 'd' and gives {2, 2}; bytes 0 and 1 both give {1, 1}.
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

}  // namespace engine
