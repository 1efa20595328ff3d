#pragma once
// Engine log: one line per event, to stderr and optionally to a file. The logger is spdlog's;
// this header holds only fmt's core, since nearly every file includes it and spdlog's headers
// cost most of the compile time of a small file. Files that set levels or sinks include
// <spdlog/spdlog.h> themselves.
#include <fmt/core.h>

#include <string>
#include <string_view>

namespace spdlog {
class logger;
namespace level {
enum level_enum : int;
}
}  // namespace spdlog

namespace engine::Log {

// Sends every later line to `path` as well as stderr (each line flushed as written). False when
// the file cannot be opened (its folder is not made): `why` says why; nothing is logged.
bool OpenFile(const std::string& path, std::string* why = nullptr);
// Set once a line could not be written to the log file (a full disk): why, with the file's
// name. The file gets no more lines; the host ends the run.
std::string FileWriteError();
void SetLevel(spdlog::level::level_enum level);
spdlog::logger& Logger();
// One line at `level`, formatted only when the level is on.
void Write(spdlog::level::level_enum level, fmt::string_view f, fmt::format_args args);
// spdlog's level numbers (SPDLOG_LEVEL_*), for the templates below.
inline constexpr int kDebug = 1, kInfo = 2, kWarn = 3, kError = 4;

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(spdlog::level::level_enum(kDebug), f, fmt::make_format_args(a...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(spdlog::level::level_enum(kInfo), f, fmt::make_format_args(a...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(spdlog::level::level_enum(kWarn), f, fmt::make_format_args(a...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(spdlog::level::level_enum(kError), f, fmt::make_format_args(a...));
}

// `text` as a log line may echo it: at most `max` bytes (whole UTF-8 characters, "..." when
// cut), control characters escaped, so an echoed value can neither flood nor forge a line.
std::string Echo(std::string_view text, size_t max = 80);

// Counts lines at warn level or above since start-up; tests use it to check "one log line".
int ProblemCount();

}  // namespace engine::Log
