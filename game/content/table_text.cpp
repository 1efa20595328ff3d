/*
 * Parses whole decimal cells strictly.
 */
#include "game/content/table_text.h"

#include <charconv>

#include "engine/core/log.h"

namespace game {

int ParseTableInt(std::string_view text, std::string_view what) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Checking the end rejects trailing characters such as "12a"; overflow, empty text and leading
    // spaces fail through the error code.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Info("tables: {} is not a 32-bit integer: '{}'", what, text);
        return 0;
    }
    return v;
}

}  // namespace game
