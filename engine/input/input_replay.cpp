/*
 * Loads recorded events and hands them out by frame. Loading reads line by line and gives up at
 * the first bad one, so a replay exists only if the whole input was accepted. The records are kept
 * sorted by frame, and a cursor that only moves forward marks what has been taken.
 */
#include "engine/input/input_replay.h"

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input_event_json.h"

namespace engine {

// Take stops at the first later frame, so it needs sorted records. The sort is stable because
// events of one frame, such as a down and then a move, must keep their order.
InputReplay::InputReplay(std::vector<InputRecord> records) : records_(std::move(records)) {
    std::stable_sort(records_.begin(), records_.end(),
                     [](const InputRecord& a, const InputRecord& b) { return a.frame < b.frame; });
}

InputReplayLoad InputReplay::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputReplayLoad r;
        r.error = "cannot open the file";
        Log::Error("input: replay '{}' refused: {}", file.string(), r.error);
        return r;
    }
    return Parse(in, file.string());
}

InputReplayLoad InputReplay::Parse(std::istream& in, const std::string& nameForLog) {
    InputReplayLoad result;
    std::vector<InputRecord> records;
    std::string line;
    int number = 0;
    // Fills in the line and reason and leaves result.replay null, which is what makes ok() false.
    auto refuse = [&](std::string why) {
        result.line = number;
        result.error = std::move(why);
        Log::Error("input: replay '{}' refused at line {}: {}", nameForLog, number, result.error);
        return std::move(result);
    };
    while (std::getline(in, line)) {
        ++number;
        // The stream is binary, so files with CRLF line ends still carry the carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;  // blank lines are fine
        InputRecord r;
        std::string why;
        if (!ParseInputLine(line, r, why)) return refuse(why);
        // Time only moves forward: an earlier frame after a later one is a damaged file.
        if (!records.empty() && r.frame < records.back().frame)
            return refuse("frame " + std::to_string(r.frame) + " comes after frame " +
                          std::to_string(records.back().frame));
        records.push_back(r);
    }
    // getline also stops at the normal end of the file; only bad() tells a real read failure from
    // that.
    if (in.bad()) return refuse("read error");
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
