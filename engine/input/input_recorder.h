#pragma once
// Writes the events the Input service applied, one JSON line each (see input_event_json.h),
// flushed at the end of every frame that had any, so a killed process keeps its record.
#include <fstream>
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace engine {

class InputRecorder {
  public:
    // Null plus one log line when the file cannot be created.
    static std::unique_ptr<InputRecorder> Open(const std::string& file);
    // Records into a caller's stream (tests); the stream must outlive the recorder.
    explicit InputRecorder(std::ostream& out);

    void Write(const InputRecord& r);
    void Flush();
    int count() const { return count_; }
    bool failed() const { return failed_; }

  private:
    InputRecorder(std::unique_ptr<std::ofstream> file, std::string path);
    std::unique_ptr<std::ofstream> file_;
    std::ostream* out_;
    std::string path_;
    int count_ = 0;
    bool failed_ = false;
};

}  // namespace engine
