// Every kept fuzz input (the seed corpora and each crash input a fuzzing run found) replayed
// through its target's entry, without fuzzing: a fixed loader stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {
// Declared in namespace fuzz, beside Target, because GoogleTest looks the printer up through the
// argument's namespace.
void PrintTo(const Target& t, std::ostream* os) {
    *os << t.name;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

// Gathers the regular files directly inside the target's corpus and regressions folders;
// subfolders are not searched. Either folder may be absent.
std::vector<fs::path> KeptInputs(std::string_view target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(LINESWORD_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
                files.push_back(entry.path());
    }
    // directory_iterator gives no fixed order, so sorting keeps the replay order the same between
    // runs.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, KeptInputsRunClean) {
    const fuzz::Target& target = GetParam();
    std::vector<fs::path> files = KeptInputs(target.name);
    // Without this check, a wrong folder or a renamed target would pass with nothing replayed.
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << target.name;
    for (const fs::path& file : files) {
        // Names the input file in the message if an expectation fails.
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator stop this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
