/*
 * Gives a fuzzing process one temporary folder, seeded with fixture resources, and writes each
 * input into it. Writing goes through the path accessor, so the first use of either creates the
 * folder.
 */
#include "tests/fuzz/fuzz_files.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp overwrites the six trailing X characters in place, hence the writable string.
        std::string tmpl = (fs::temp_directory_path() / "linesword-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        path = tmpl;
        // Resources a fuzzed file may point at: real templates, materials, meshes, packages.
        std::error_code ec;
        const fs::path fixtures = LINESWORD_FIXTURE_DIR;
        // With skip_existing, the earlier layer wins when two hold the same relative path. Copy
        // errors land in ec and are ignored.
        for (const char* layer : {"core", "render", "physics", "anim", "uikit"})
            fs::copy(fixtures / layer, path,
                     fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::filesystem::path& FuzzFolder::Path() {
    static Folder folder;
    return folder.path;
}

void FuzzFolder::Write(const std::filesystem::path& relative, const uint8_t* data, size_t size) {
    fs::path file = Path() / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
