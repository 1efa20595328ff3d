/*
 * Reads and writes typed preferences through one process-wide PrefsStore, converting stored values
 * to the type asked for. Getters fetch through Read and then switch on the stored type; setters go
 * through Write, which drops the value while no store is open. Transaction scopes sit on a stack
 * of serials that Save and Close also consult: its size gives the nesting level handed to the
 * store, and a Save made while it is not empty waits until the last scope ends.
 */
#include "engine/prefs/prefs.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

// The process-wide store: preferences outlive engines and scenes. Main thread only.
struct State {
    std::unique_ptr<PrefsStore> store;
    // Open transaction scopes, outermost first, by serial; a scope is live while its serial
    // sits at its own level.
    std::vector<uint64_t> scopes;
    // Starts at 1 because 0 marks an inert Transaction. Close and Open leave it alone, so a
    // Transaction object left over from a closed store can never match a scope of the next one.
    uint64_t nextSerial = 1;
    // Set by a Save inside a scope; whichever of Commit or the destructor empties the stack then
    // runs the checkpoint.
    bool savePending = false;
    int droppedWrites = 0;
    // The transparent comparator lets find take a string_view without building a string. WarnOnce
    // and WarnWide share the set, so a key warned about by one stays quiet in the other.
    std::set<std::string, std::less<>> warnedKeys;  // one conversion warning per key
};

// A function-local static is built on first use, so the state exists even for a call made during
// static initialization.
State& S() {
    static State state;
    return state;
}

void DropWrite(std::string_view what, std::string_view key) {
    State& s = S();
    if (s.droppedWrites++ == 0)
        Log::Warn("prefs: store is not open; {} of '{}' dropped (further drops at debug level)",
                  what, key);
    else
        Log::Debug("prefs: store is not open; {} of '{}' dropped", what, key);
}

// One line per key and process: a value read every frame must not flood the log.
void WarnOnce(std::string_view key, std::string_view why) {
    State& s = S();
    if (s.warnedKeys.find(key) != s.warnedKeys.end()) return;
    s.warnedKeys.emplace(key);
    Log::Warn("prefs: '{}' {}; using the default", key, why);
}

std::optional<StoredValue> Read(std::string_view key) {
    State& s = S();
    // A closed store looks just like a missing key, which is how every getter falls back to its
    // default.
    return s.store ? s.store->Read(key) : std::nullopt;
}

void Write(std::string_view what, std::string_view key, const StoredValue& v) {
    State& s = S();
    if (!s.store) return DropWrite(what, key);
    s.store->Write(key, v);
}

// The whole text must be the number: "12abc" is not 12.
std::optional<int64_t> ParseInt(const std::string& t) {
    int64_t v = 0;
    // A number beyond 64 bits fails here too: "9223372036854775808" gives nullopt, and GetInt then
    // picks it up through ParseDouble and clamps it to INT_MAX.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}
// strtod, held to what from_chars takes (no leading space or '+', no hex): the browser
// build's C++ library has no floating-point from_chars.
std::optional<double> ParseDouble(const std::string& t) {
    // strtod alone would accept all of these, reading "0x10" as 16. The words "inf" and "nan"
    // still pass, so callers must deal with both.
    if (t.empty() || std::isspace(static_cast<unsigned char>(t[0])) || t[0] == '+' ||
        t.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
    return v;
}

// A wide number reads as the nearest 32-bit integer: a stored 2^63 - 1 is a very large value,
// not a missing one. NaN has no nearest integer.
std::optional<int> IntFromDouble(double d) {
    if (std::isnan(d)) return std::nullopt;
    // Truncating before the range tests keeps 2147483647.9 in range, as 2147483647. The tests must
    // precede the cast, since converting an out-of-range double to int is undefined.
    double t = std::trunc(d);
    if (t < double(INT_MIN)) return INT_MIN;
    if (t > double(INT_MAX)) return INT_MAX;
    return int(t);
}

int ClampToInt(int64_t v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

void WarnWide(std::string_view key, std::string stored, int read) {
    if (stored.size() > 40) stored = stored.substr(0, 40) + "...";  // text of digits only
    State& s = S();
    if (s.warnedKeys.find(key) != s.warnedKeys.end()) return;
    s.warnedKeys.emplace(key);
    Log::Warn("prefs: '{}' holds {}, outside the 32-bit range; read as {}", key, stored, read);
}

}  // namespace

std::string Prefs::DefaultDataDir() {
    // Relative XDG paths are to be ignored, by the base-directory rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/linesword";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked next.
    if (!home || !home[0]) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (!home || !home[0]) {
        Log::Warn("prefs: no home directory; using ./linesword-data");
        return "linesword-data";
    }
    return std::string(home) + "/.local/share/linesword";
}

bool Prefs::Open(const std::string& dataDir) {
    // Closing first rolls back scopes still open on the old store and releases it before the new
    // one is opened.
    Close();
    std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    State& s = S();
    s.store = PrefsStore::Open(dir);
    // Both log limits start afresh with each Open, even one that fails.
    s.droppedWrites = 0;
    s.warnedKeys.clear();
    if (s.store) Log::Info("prefs: store {}", s.store->path().string());
    return s.store != nullptr;
}

void Prefs::Close() {
    State& s = S();
    if (!s.scopes.empty()) {
        Log::Warn("prefs: closing with {} unfinished transaction scope(s); their sets are undone",
                  s.scopes.size());
        if (s.store) s.store->RollbackAll();
        // With the stack empty, Transaction objects still alive become inactive: their Commit
        // returns false and their destructor does nothing.
        s.scopes.clear();
    }
    s.savePending = false;
    s.store.reset();
}

bool Prefs::IsOpen() {
    return S().store != nullptr;
}

std::string Prefs::StorePath() {
    State& s = S();
    return s.store ? s.store->path().string() : std::string();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Read(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case StoredValue::Type::Int: {
            const int i = ClampToInt(v->i);
            // The comparison is made in 64 bits, so it differs only when clamping changed the
            // value: 3000000000 reads as 2147483647 and warns.
            if (i != v->i) WarnWide(key, std::to_string(v->i), i);
            return i;
        }
        case StoredValue::Type::Float:
            if (auto i = IntFromDouble(v->f)) {
                // Compared after truncation, so losing a fraction (3.9 to 3) is silent and only a
                // clamped value warns.
                if (std::trunc(v->f) != double(*i)) WarnWide(key, fmt::format("{}", v->f), *i);
                return *i;
            }
            WarnOnce(key, "holds a float that is no number");
            return defaultValue;
        case StoredValue::Type::String:
            // Integer parsing goes first because it is exact. "3.9" stops at the point, fails here
            // and is read as a double below.
            if (auto i = ParseInt(v->s)) {
                const int c = ClampToInt(*i);
                if (c != *i) WarnWide(key, "'" + v->s + "'", c);
                return c;
            }
            // Text such as "nan" parses as a double but has no integer, so it falls through to the
            // warning and the default.
            if (auto d = ParseDouble(v->s))
                if (auto i = IntFromDouble(*d)) {
                    if (std::trunc(*d) != double(*i)) WarnWide(key, "'" + v->s + "'", *i);
                    return *i;
                }
            WarnOnce(key, "holds text that is not an integer");
            return defaultValue;
        case StoredValue::Type::Unusable:
            break;
    }
    WarnOnce(key, "holds no int, float or string");
    return defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Write("SetInt", key, StoredValue{.type = StoredValue::Type::Int, .i = value, .f = 0, .s = {}});
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = Read(key);
    if (!v) return defaultValue;
    switch (v->type) {
        case StoredValue::Type::Int:
            // A float holds 24 significant bits, so large integers are rounded: 16777217 reads as
            // 16777216.
            return float(v->i);
        case StoredValue::Type::Float:
            return float(v->f);
        case StoredValue::Type::String:
            if (auto d = ParseDouble(v->s); d && !std::isnan(*d)) return float(*d);
            WarnOnce(key, "holds text that is not a number");
            return defaultValue;
        case StoredValue::Type::Unusable:
            break;
    }
    WarnOnce(key, "holds no int, float or string");
    return defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warn("prefs: SetFloat of '{}' with NaN dropped", key);
        return;
    }
    Write("SetFloat", key,
          StoredValue{.type = StoredValue::Type::Float, .i = 0, .f = value, .s = {}});
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Read(key);
    if (!v) return std::string(defaultValue);
    switch (v->type) {
        case StoredValue::Type::Int:
            return std::to_string(v->i);
        // As a float: the text of what SetFloat was given ("0.1", not 0.10000000149...).
        case StoredValue::Type::Float:
            return fmt::format("{}", float(v->f));
        case StoredValue::Type::String:
            // The value is a local copy, so its text can be moved out; returning a member would
            // otherwise copy it.
            return std::move(v->s);
        case StoredValue::Type::Unusable:
            break;
    }
    WarnOnce(key, "holds no int, float or string");
    return std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write("SetString", key,
          StoredValue{.type = StoredValue::Type::String, .s = std::string(value)});
}

bool Prefs::HasKey(std::string_view key) {
    State& s = S();
    return s.store && s.store->Has(key);
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = S();
    if (!s.store) return DropWrite("DeleteKey", key);
    s.store->Delete(key);
}

void Prefs::DeleteAll() {
    State& s = S();
    if (!s.store) return DropWrite("DeleteAll", "*");
    s.store->DeleteAll();
}

bool Prefs::Save() {
    State& s = S();
    if (!s.store) return false;
    if (!s.scopes.empty()) {
        s.savePending = true;  // a checkpoint cannot carry uncommitted sets
        // True here means the checkpoint is queued, not done.
        return true;
    }
    return s.store->Checkpoint();
}

Prefs::Transaction::Transaction() {
    State& s = S();
    if (!s.store) return;  // inert: the sets inside are dropped anyway
    // Levels count from 1 for the outermost scope. When Begin fails, serial_ stays 0 and nothing
    // is pushed, so the stack keeps matching the levels the store has open.
    if (!s.store->Begin(int(s.scopes.size()) + 1)) return;
    serial_ = s.nextSerial++;
    s.scopes.push_back(serial_);
}

bool Prefs::Transaction::active() const {
    if (serial_ == 0) return false;
    const auto& scopes = S().scopes;
    // Holding a serial is not enough: an outer scope's destructor or Close may have removed this
    // scope from the stack already.
    for (uint64_t v : scopes)
        if (v == serial_) return true;
    return false;
}

bool Prefs::Transaction::Commit() {
    State& s = S();
    if (!active()) {
        serial_ = 0;
        return false;
    }
    // Only the innermost scope may commit. A refused one keeps its serial and its place, so it can
    // commit once the inner scope has ended, or be undone by its destructor.
    if (s.scopes.back() != serial_) {
        Log::Error("prefs: Commit of an outer transaction while an inner one is open; ignored");
        return false;
    }
    // Taken before the pop, because the level is the stack's size with this scope still on it.
    int level = int(s.scopes.size());
    // Clearing the serial makes the destructor leave this scope alone from here on.
    serial_ = 0;
    s.scopes.pop_back();
    bool ok = s.store->Release(level);
    // Only the outermost commit gets here with an empty stack. The result returned is that of
    // Release, not of this checkpoint.
    if (s.scopes.empty() && s.savePending) {
        s.savePending = false;
        s.store->Checkpoint();
    }
    return ok;
}

Prefs::Transaction::~Transaction() {
    State& s = S();
    if (!active()) return;
    // Undo this scope and any scope still open inside it.
    size_t level = 0;
    while (s.scopes[level] != serial_) ++level;
    // The index counts from 0 and store levels from 1. With serials 5, 6, 7 open, destroying 6
    // finds index 1, rolls back to level 2 and keeps only 5; the object holding 7 is inactive from
    // then on.
    s.store->RollbackTo(int(level) + 1);
    s.scopes.resize(level);
    Log::Info("prefs: transaction ended without commit; its sets are undone");
    // A Save requested inside the undone scope is still honoured, since sets committed before the
    // scope may be waiting for a checkpoint.
    if (s.scopes.empty() && s.savePending) {
        s.savePending = false;
        s.store->Checkpoint();
    }
}

}  // namespace engine
