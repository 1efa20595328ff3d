/*
 * Writes input events as JSON lines through out_, which points at either a file the recorder owns
 * or a stream the caller lends. Write counts lines without checking the stream; Flush does that.
 */
#include "engine/input/input_recorder.h"

#include "engine/core/log.h"
#include "engine/input/input_event_json.h"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& file) {
    auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        Log::Error("input: cannot create the input record '{}'", file);
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(std::move(out), file));
}

InputRecorder::InputRecorder(std::ostream& out) : out_(&out) {}

// file_ is declared before out_, so it is set before out_ takes its pointer.
InputRecorder::InputRecorder(std::unique_ptr<std::ofstream> file, std::string path)
    : file_(std::move(file)), out_(file_.get()), path_(std::move(path)) {}

void InputRecorder::Write(const InputRecord& r) {
    *out_ << ToJsonLine(r) << '\n';
    ++count_;
}

void InputRecorder::Flush() {
    out_->flush();
    // failed_ limits a lasting stream error to one log line.
    if (!*out_ && !failed_) {
        failed_ = true;
        Log::Error("input: writing the input record '{}' failed", path_);
    }
}

}  // namespace engine
