#pragma once
// Engine log: one line per event, to stderr and optionally to a file.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace engine::Log {

// Sends every later line to `path` as well as stderr (each line flushed as written). False when
// the file cannot be opened (its folder is not made): `why` says why; nothing is logged.
bool OpenFile(const std::string& path, std::string* why = nullptr);
// Set once a line could not be written to the log file (a full disk): why, with the file's
// name. The file gets no more lines; the host ends the run.
std::string FileWriteError();
void SetLevel(spdlog::level::level_enum level);
spdlog::logger& Logger();

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Logger().debug(f, std::forward<A>(a)...);
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Logger().info(f, std::forward<A>(a)...);
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Logger().warn(f, std::forward<A>(a)...);
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Logger().error(f, std::forward<A>(a)...);
}

// `text` as a log line may echo it: at most `max` bytes (whole UTF-8 characters, "..." when
// cut), control characters escaped, so an echoed value can neither flood nor forge a line.
std::string Echo(std::string_view text, size_t max = 80);

// Counts lines at warn level or above since start-up; tests use it to check "one log line".
int ProblemCount();

}  // namespace engine::Log
