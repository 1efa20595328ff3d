#pragma once
// Collects every line the engine log writes while it lives, information lines included (the
// game's diagnostics are information lines, which the engine's problem count does not see).
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace test {

class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%v");
        engine::Log::Logger().sinks().push_back(sink_);
    }
    ~LogCapture() { std::erase(engine::Log::Logger().sinks(), sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // How many lines contain `text`.
    int Count(std::string_view text) const {
        auto lines = Lines();
        return int(std::count_if(lines.begin(), lines.end(), [text](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace test
