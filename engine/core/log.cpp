/*
 * Formats log lines and passes them through one shared spdlog logger to its sinks: coloured
 * stderr, a counter of warnings and errors, and a file once OpenFile has succeeded. Write drops
 * lines below the current level before formatting, so those reach no sink. A failed file write
 * cannot be logged from inside the sink, so it is stored there until FileWriteError asks for it.
 * Echo stands apart and prepares outside text for use in a line.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine::Log {
namespace {

// Atomic because ProblemCount reads it without taking the sink's lock.
std::atomic<int> g_problems{0};

// Sees only lines that pass the logger's level: with the level raised to error, warnings are not
// counted.
class CountingSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::warn) g_problems.fetch_add(1);
    }
    void flush_() override {}
};

// The --log file. Every line is flushed as it is written, so a write that fails (a full disk)
// is seen at that line: the sink then stops and keeps the reason for the host to report (a
// sink cannot log itself). spdlog's own file sink makes missing folders and reports a failed
// write to stderr only.
class FileSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Takes ownership of an open file; it is closed by the destructor or at the first failed
    // write.
    FileSink(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    ~FileSink() override {
        if (file_) std::fclose(file_);
    }
    std::string error() {
        // The base class holds this same mutex while it calls sink_it_, so the text cannot be read
        // half written.
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!file_) return;
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // fwrite may only fill the C library's buffer, so a full disk often shows up at fflush;
        // both results are needed.
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
            std::fflush(file_) != 0) {
            // The reason is taken before fclose, which may change errno.
            error_ = "writing the log file '" + path_ + "' failed: " + std::strerror(errno);
            std::fclose(file_);
            // Null makes later lines return early, keeps the first error and stops the destructor
            // from closing the file twice.
            file_ = nullptr;
        }
    }
    void flush_() override {}

  private:
    std::FILE* file_;
    std::string path_;
    std::string error_;
};

// Held besides the logger's own list so that OpenFile can find the sink to replace and
// FileWriteError can query it.
std::shared_ptr<FileSink> g_file;

std::shared_ptr<spdlog::logger> Make() {
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto counter = std::make_shared<CountingSink>();
    auto logger =
        std::make_shared<spdlog::logger>("linesword", spdlog::sinks_init_list{err, counter});
    // Reaches only the sinks present now, which is why OpenFile sets a pattern on its own sink.
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
    return logger;
}

}  // namespace

spdlog::logger& Logger() {
    // Built on first use, so logging works even during static initialisation.
    static std::shared_ptr<spdlog::logger> logger = Make();
    return *logger;
}

bool OpenFile(const std::string& path, std::string* why) {
    // Mode "wb" empties an existing file. Opening comes before the old sink is removed, so a
    // failure leaves the current log file in use.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    auto sink = std::make_shared<FileSink>(f, path);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    if (g_file) {
        // The logger does not lock its sink list, so call this while no other thread is logging.
        auto& sinks = Logger().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), g_file), sinks.end());
    }
    g_file = sink;
    Logger().sinks().push_back(sink);
    return true;
}

std::string FileWriteError() {
    return g_file ? g_file->error() : std::string();
}

// max limits the bytes taken from text, not the result, which escapes and the final "..." can make
// longer. With max 2, "aé" (three bytes) would be cut inside "é", so keep drops to 1 and the
// result is "a...".
std::string Echo(std::string_view text, size_t max) {
    size_t keep = text.size();
    if (keep > max) {
        keep = max;
        // Not inside a UTF-8 character: back up over its continuation bytes.
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    }
    std::string out;
    for (char c : text.substr(0, keep)) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters in
        // the comparison below.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    if (keep < text.size()) out += "...";
    return out;
}

// log.h repeats these numbers to avoid including spdlog; a mismatch stops the build here.
static_assert(kDebug == int(spdlog::level::debug) && kInfo == int(spdlog::level::info) &&
              kWarn == int(spdlog::level::warn) && kError == int(spdlog::level::err));

void Write(spdlog::level::level_enum level, fmt::string_view f, fmt::format_args args) {
    spdlog::logger& l = Logger();
    if (!l.should_log(level)) return;
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), f, args);
    // Passed as finished text, so braces in a logged value are not formatted a second time.
    l.log(level, spdlog::string_view_t(line.data(), line.size()));
}

void SetLevel(spdlog::level::level_enum level) {
    Logger().set_level(level);
}

// A running total that is never reset; compare two readings to count the problems in between.
int ProblemCount() {
    return g_problems.load();
}

}  // namespace engine::Log
