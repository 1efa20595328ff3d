/*
 * Writes game events as JSON lines to a file held by a service of the current engine. The static
 * calls reach that service through Current, so without an engine or an open file Write returns
 * before it builds a line. Open closes the earlier file and clears the failure flag; a failed
 * write closes the file and sets the flag, which Close and Failed then report.
 */
#include "game/core/trace.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

Trace* Trace::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindService<Trace>() : nullptr;
}

bool Trace::Open(const std::string& path) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return false;
    Close();
    Trace& t = e->Service<Trace>();
    t.file_ = std::fopen(path.c_str(), "wb");
    t.path_ = path;
    t.failed_ = false;
    if (!t.file_) engine::Log::Error("trace: cannot write '{}'", path);
    return t.file_ != nullptr;
}

bool Trace::Close() {
    Trace* t = Current();
    if (!t) return true;
    // fclose flushes what is still buffered, so it can fail too; testing failed_ avoids a second
    // log line. The stream is gone either way, so file_ is cleared below.
    if (t->file_ && std::fclose(t->file_) != 0 && !t->failed_) {
        t->failed_ = true;
        engine::Log::Error("trace: writing '{}' failed: {}", t->path_, std::strerror(errno));
    }
    t->file_ = nullptr;
    return !t->failed_;
}

bool Trace::Failed() {
    Trace* t = Current();
    return t && t->failed_;
}

bool Trace::IsOpen() {
    Trace* t = Current();
    return t && t->file_;
}

std::string TraceValue::Dump() const {
    return std::visit([](const auto& v) { return nlohmann::json(v).dump(); }, v_);
}

std::string Trace::Line(const std::string& event, const Fields& fields) {
    // Doubled braces print a single one: frame 12 at 0.2 s begins {"frame":12,"t":0.200,"event":
    // and the object is closed after the fields.
    std::string line =
        fmt::format("{{\"frame\":{},\"t\":{:.3f},\"event\":{}", engine::Time::frameCount(),
                    engine::Time::time(), nlohmann::json(event).dump());
    // Appended piece by piece: no temporaries, and g++ 12 at -O3 sees a false overlap in
    // `"," + std::string&&`.
    for (const auto& [key, value] : fields) {
        line += ',';
        line += nlohmann::json(key).dump();
        line += ':';
        line += value.Dump();
    }
    line += '}';
    return line;
}

void Trace::Write(const std::string& event, const Fields& fields) {
    Trace* t = Current();
    std::FILE* f = t ? t->file_ : nullptr;
    if (!f) return;
    std::string line = Line(event, fields) + "\n";
    // Flushed line by line, so a full disk is seen at the line it hits, and only once.
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fflush(f) != 0) {
        engine::Log::Error("trace: writing '{}' failed: {}", t->path_, std::strerror(errno));
        std::fclose(f);
        // With file_ null, later Write calls return early and the destructor does not close the
        // stream twice.
        t->file_ = nullptr;
        t->failed_ = true;
    }
}

}  // namespace game
