/*
 * Builds one shared spdlog logger on first use, which writes to stderr and feeds a sink that
 * counts warnings and worse. OpenFile adds a file sink to that same logger, so the level set here
 * governs every output.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace engine::Log {
namespace {

std::atomic<int> g_problems{0};

class CountingSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    // Runs under the base sink's mutex, but the counter is atomic because ProblemCount reads it
    // without that lock. Lines below the logger's level never get here and are not counted.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::warn) g_problems.fetch_add(1);
    }
    void flush_() override {}
};

std::shared_ptr<spdlog::logger> Make() {
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto counter = std::make_shared<CountingSink>();
    auto logger =
        std::make_shared<spdlog::logger>("linesword", spdlog::sinks_init_list{err, counter});
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
    return logger;
}

}  // namespace

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = Make();
    return *logger;
}

bool OpenFile(const std::string& path) {
    try {
        // The true argument truncates an existing file.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        // Set on the sink itself, because the pattern given in Make reached only the sinks present
        // then.
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        Logger().sinks().push_back(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Logger().error("log: cannot open log file '{}': {}", path, e.what());
        return false;
    }
}

void SetLevel(spdlog::level::level_enum level) {
    Logger().set_level(level);
}

int ProblemCount() {
    return g_problems.load();
}

}  // namespace engine::Log
