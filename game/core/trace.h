#pragma once
// The game's event trace: one JSON object per line, keys in order `frame`, `t` (game seconds,
// 3 decimals), `event`, then the event's fields in the order given. Nothing is written until a
// file is opened, so the calls cost nothing in a normal run. Same seed and options, same
// bytes: nothing here reads a clock.
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace game {

// One field's value: text, a truth value, a whole number or a number. Written as the JSON
// library writes the same value (trace.cpp), so the files that trace need not include it.
class TraceValue {
  public:
    TraceValue(const char* s) : v_(std::string(s)) {}
    TraceValue(std::string s) : v_(std::move(s)) {}
    TraceValue(bool b) : v_(b) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) TraceValue(T n) {
        if constexpr (std::is_signed_v<T>)
            v_ = int64_t(n);
        else
            v_ = uint64_t(n);
    }
    TraceValue(double d) : v_(d) {}
    std::string Dump() const;

  private:
    std::variant<std::string, bool, int64_t, uint64_t, double> v_;
};

// Lives with the engine that opened it (a service), so a test's trace ends with its engine.
class Trace : public engine::Service {
  public:
    explicit Trace(engine::Engine&) {}
    ~Trace() override;
    using Fields = std::vector<std::pair<std::string, TraceValue>>;
    // False (with a log line) when the file cannot be written.
    static bool Open(const std::string& path);
    // False when a line could not be written (a full disk), or the file not closed cleanly.
    static bool Close();
    static bool IsOpen();
    // A line could not be written (one log line said so); the trace stopped there.
    static bool Failed();
    static void Write(const std::string& event, const Fields& fields);
    // The line Write would write now (for tests).
    static std::string Line(const std::string& event, const Fields& fields);

  private:
    static Trace* Current();
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace game
