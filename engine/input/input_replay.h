#pragma once
// Events read back from a record, handed to the Input service frame by frame in place of the
// device. Frames count from the frame the replay was attached, as they did while recording.
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputReplay;

// A record's bounds: longer lines (or files) are refused at the line that passes them.
inline constexpr size_t kMaxReplayLine = 64 * 1024;
inline constexpr size_t kMaxReplayBytes = 64 * 1024 * 1024;

// The outcome of loading a record. On failure `replay` is null, `line` is the 1-based line at
// fault (0 when the file itself cannot be read) and `error` says why.
struct InputReplayLoad {
    std::unique_ptr<InputReplay> replay;
    int line = 0;
    std::string error;
    bool ok() const { return replay != nullptr; }
};

class InputReplay {
  public:
    explicit InputReplay(std::vector<InputRecord> records);

    // Refuses a malformed file as a whole, with one log line naming the file and line; so is a
    // line past kMaxReplayLine bytes or a file past kMaxReplayBytes (read only that far).
    static InputReplayLoad Load(const std::string& file);
    static InputReplayLoad Parse(std::istream& in, const std::string& nameForLog);

    // The events of `frame` (and of any earlier frame not yet taken), in file order.
    std::span<const InputRecord> Take(int frame);
    bool finished() const { return next_ >= records_.size(); }
    int lastFrame() const { return records_.empty() ? -1 : records_.back().frame; }
    const std::vector<InputRecord>& records() const { return records_; }

  private:
    std::vector<InputRecord> records_;
    size_t next_ = 0;
};

}  // namespace engine
