#pragma once
// Engine log: one line per event, to stderr and optionally to a file.
#include <spdlog/spdlog.h>

#include <string>

namespace engine::Log {

// Sends every later line to `path` as well as stderr; returns false (and logs) when it cannot open.
bool OpenFile(const std::string& path);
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

// Counts lines at warn level or above since start-up; tests use it to check "one log line".
int ProblemCount();

}  // namespace engine::Log
