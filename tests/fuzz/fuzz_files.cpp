/*
 * Gives fuzz targets real folders on disk to load from, since the resource loaders read files by
 * path. Each of the two folders is a temporary copy, filled the first time its path is asked for
 * and kept for the rest of the process, so inputs written one after another share it.
 */
#include "tests/fuzz/fuzz_files.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    // A fresh private folder holding a copy of every folder in `sources`.
    explicit Folder(std::initializer_list<fs::path> sources) {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the finished name
        // is read back from it.
        std::string tmpl = (fs::temp_directory_path() / "linesword-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        path = tmpl;
        std::error_code ec;
        // With skip_existing, a file that two sources share keeps the copy from the earlier one in
        // the list.
        for (const fs::path& from : sources)
            fs::copy(from, path, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    }
    // Runs at normal exit, as the folders are function statics; a crash or abort leaves the folder
    // on disk.
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void WriteFile(const fs::path& file, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

const std::filesystem::path& FuzzFolder::Path() {
    // Resources a fuzzed file may point at: real templates, materials, meshes, packages.
    static const fs::path fixtures = LINESWORD_FIXTURE_DIR;
    static Folder folder{fixtures / "core", fixtures / "render", fixtures / "physics",
                         fixtures / "anim", fixtures / "uikit"};
    return folder.path;
}

void FuzzFolder::Write(const std::filesystem::path& relative, const uint8_t* data, size_t size) {
    WriteFile(Path() / relative, data, size);
}

const std::filesystem::path& GameFolder::Path() {
    static Folder folder{fs::path(LINESWORD_ASSET_DIR)};
    return folder.path;
}

void GameFolder::Write(const std::filesystem::path& relative, const uint8_t* data, size_t size) {
    // "Resources" is added here, whereas callers of FuzzFolder::Write put it in their own relative
    // path.
    WriteFile(Path() / "Resources" / relative, data, size);
}

}  // namespace fuzz
