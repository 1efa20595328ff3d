#include "engine/input/input_replay.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input_event_json.h"

namespace engine {
namespace {

// One line of a record: blank lines are fine; false with `why` for a line at fault.
bool TakeLine(std::string& line, std::vector<InputRecord>& records, std::string& why) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) return true;
    InputRecord r;
    if (!ParseInputLine(line, r, why)) return false;
    // Time only moves forward: an earlier frame after a later one is a damaged file.
    if (!records.empty() && r.frame < records.back().frame) {
        why = "frame " + std::to_string(r.frame) + " comes after frame " +
              std::to_string(records.back().frame);
        return false;
    }
    records.push_back(r);
    return true;
}

}  // namespace

// Take stops at the first later frame, so it needs sorted records. The sort is stable because
// events of one frame, such as a down and then a move, must keep their order.
InputReplay::InputReplay(std::vector<InputRecord> records) : records_(std::move(records)) {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const InputRecord& a, const InputRecord& b) { return a.frame < b.frame; });
}

InputReplayLoad InputReplay::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputReplayLoad r;
        r.error = "cannot open the file";
        Log::Error("input: replay '{}' refused: {}", file, r.error);
        return r;
    }
    return Parse(in, file);
}

InputReplayLoad InputReplay::Parse(std::istream& in, const std::string& nameForLog) {
    InputReplayLoad result;
    std::vector<InputRecord> records;
    std::string line;
    int number = 0;
    auto refuse = [&](std::string why) {
        result.line = number;
        result.error = std::move(why);
        Log::Error("input: replay '{}' refused at line {}: {}", nameForLog, number, result.error);
        return std::move(result);
    };
    // Read in blocks and cut into lines here: a line or a file past its bound is refused when
    // the bound is reached, never read whole first (a file of one endless line, /dev/zero).
    std::vector<char> block(64 * 1024);
    size_t total = 0;
    bool inLine = false;  // bytes of line `number` have been read
    for (;;) {
        in.read(block.data(), std::streamsize(block.size()));
        size_t got = size_t(in.gcount());
        if (got == 0) break;
        for (size_t i = 0; i < got;) {
            if (!inLine) {
                ++number;
                inLine = true;
                line.clear();
            }
            const char* start = block.data() + i;
            const char* end = static_cast<const char*>(std::memchr(start, '\n', got - i));
            const size_t text = end ? size_t(end - start) : got - i;
            const size_t used = text + (end ? 1 : 0);
            if (total + used > kMaxReplayBytes)
                return refuse("the file is longer than " + std::to_string(kMaxReplayBytes >> 20) +
                              " MiB");
            total += used;
            i += used;
            line.append(start, text);
            // The bound is on the text: a CRLF file's '\r' is not counted.
            if (line.size() > kMaxReplayLine &&
                !(line.size() == kMaxReplayLine + 1 && line.back() == '\r'))
                return refuse("the line is longer than " + std::to_string(kMaxReplayLine) +
                              " bytes");
            if (!end) continue;
            inLine = false;
            std::string why;
            if (!TakeLine(line, records, why)) return refuse(why);
        }
        if (!in) break;
    }
    if (in.bad()) return refuse("read error");
    std::string why;
    if (inLine && !TakeLine(line, records, why)) return refuse(why);
    result.replay = std::make_unique<InputReplay>(std::move(records));
    return result;
}

// The span points into records_, so it is valid only while this replay lives. With records at
// frames 3, 5, 5 and 9, a first Take(5) returns three events and Take(6) then returns none.
std::span<const InputRecord> InputReplay::Take(int frame) {
    // Frames asked late (a replay attached mid-run) still get their events, never lose them.
    size_t begin = next_;
    while (next_ < records_.size() && records_[next_].frame <= frame) ++next_;
    return std::span<const InputRecord>(records_.data() + begin, next_ - begin);
}

}  // namespace engine
