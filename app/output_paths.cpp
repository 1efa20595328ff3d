/*
 * Compares where writes would land rather than how paths are spelt. CheckRunPaths prepares a given
 * data folder first, then holds each output that was set against the four store names through
 * SameFile; the first clash becomes the refusal text.
 */
#include "app/output_paths.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The path a write to `p` would reach: symlinks followed (a dangling one to where it points),
// then made absolute and normal, the existing part resolved on disk.
fs::path WhereWritten(fs::path p) {
    std::error_code ec;
    p = fs::absolute(p, ec);
    // A relative target counts from the link's own folder: /a/log pointing to x gives /a/x. The
    // cap of 40 hops ends a loop of links.
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hop) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    // Accepts a tail that does not exist yet, so an output still to be created resolves too.
    fs::path resolved = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : resolved;
}

}  // namespace

std::vector<fs::path> StoreFiles(const fs::path& dataDir) {
    std::vector<fs::path> files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        files.push_back(dataDir / (std::string("prefs.sqlite") + suffix));
    return files;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Asking the disk catches hard links, whose paths differ, but needs both files present;
    // without a match the resolved paths decide.
    if (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec)) return true;
    return WhereWritten(a) == WhereWritten(b);
}

std::optional<std::string> CheckRunPaths(const AppOptions& o) {
    if (!o.dataDir.empty()) {
        std::error_code ec;
        // A folder that is already there sets no error.
        fs::create_directories(o.dataDir, ec);
        if (ec || !fs::is_directory(o.dataDir))
            return "--data-dir: cannot keep the store in '" + o.dataDir +
                   "': " + (ec ? ec.message() : std::string("not a folder"));
    }
    const fs::path dataDir = o.dataDir.empty() ? engine::Prefs::DefaultDataDir() : o.dataDir;
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log", &o.logFile},
        {"--trace", &o.traceFile},
        {"--record-input", &o.recordInput},
        {"--screenshot", &o.screenshot},
        {"--capture", &o.captureDir},
    };
    for (const fs::path& store : StoreFiles(dataDir))
        for (const auto& [option, path] : outputs)
            if (!path->empty() && SameFile(*path, store))
                return std::string(option) + ": '" + *path + "' is the preference store's file " +
                       store.filename().string() + "; it is never written over";
    return std::nullopt;
}

}  // namespace app
