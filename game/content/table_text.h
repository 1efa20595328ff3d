#pragma once
// The content tables keep their numeric cells as decimal text and parse them while the rows are
// built; this is the one parser they share.
#include <cstddef>
#include <string_view>

namespace game {

// One row of a table as written: its N cells in column order.
template <std::size_t N>
struct TableRowText {
    const char* cells[N];
};

// The 32-bit integer in `text`; 0 and a log line naming `what` when the text is not one.
int ParseTableInt(std::string_view text, std::string_view what);

}  // namespace game
