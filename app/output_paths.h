#pragma once
// The folders and files a run writes, checked before anything is opened: the data folder can
// be used, and no output names the preference store or its journal files (a log opened over
// the store would truncate it; a trace written into its -wal would be replayed into it).
#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// The store's own files in `dataDir`: prefs.sqlite and its -wal, -shm and -journal.
std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& dataDir);

// Whether `a` and `b` are one file, however spelt: through symlinks (dangling ones too, since
// writing through one makes its target), "..", doubled slashes, or hard links.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Makes a given --data-dir when missing. The refusal (naming the option) when the data folder
// cannot be used or an output names a store file; nothing when the run may go on.
std::optional<std::string> CheckRunPaths(const AppOptions& o);

}  // namespace app
