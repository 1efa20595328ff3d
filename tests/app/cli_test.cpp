#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/prefs.h"
#include "tests/app/run_game.h"

namespace {

namespace fs = std::filesystem;

const std::string& DataDir() {
    // Never touch the real player's store.
    static const std::string dir = "/tmp/linesword-cli-test-" + std::to_string(::getpid());
    return dir;
}

// Files and folders the rows below name, made and checked per process: two runs of the suite
// at once must not see each other's.
const std::string& Scratch() {
    static const std::string dir = "/tmp/linesword-cli-scratch-" + std::to_string(::getpid());
    return dir;
}

// The row's arguments with each '@' standing for the scratch folder.
std::string WithScratch(const char* args) {
    std::string out;
    for (const char* c = args; *c; ++c) {
        if (*c == '@')
            out += Scratch();
        else
            out += *c;
    }
    return out;
}

// The process's folders go when its tests are done.
class RemoveFolders : public ::testing::Environment {
  public:
    void TearDown() override {
        fs::remove_all(DataDir());
        fs::remove_all(Scratch());
    }
};
[[maybe_unused]] ::testing::Environment* const kRemoveFolders =
    ::testing::AddGlobalTestEnvironment(new RemoveFolders);

GameOutput RunCli(const std::string& args) {
    return RunGameWithOutput("--data-dir " + DataDir() + " " + args);
}

// Every refusal is one line on stderr that names the option at fault and points to --help;
// nothing else is printed, the game never starts.
TEST(Cli, ExitCodesAndOneLineRefusals) {
    struct Row {
        const char* args;
        int code;
        const char* names;  // what the refusal must mention (code 2 only)
    } rows[] = {
        {"--headless --frames 5 --seed 3", 0, nullptr},
        {"--help", 0, nullptr},
        {"--headless --frames 5 --mute --log-level warn --open SetCom", 0, nullptr},
        {"--no-such-option", 2, "--no-such-option"},
        {"--headless --frames -1", 2, "--frames"},
        {"--headless --frames many", 2, "--frames"},
        {"--headless --window 10x10", 2, "--window"},
        {"--headless --time-scale 0", 2, "--time-scale"},
        {"--headless --log-level loud", 2, "--log-level"},
        {"--headless --open NoSuchWnd", 2, "--open"},
        {"--headless --capture @/never-made", 2, "--capture"},
        {"--headless --frames 3 --screenshot a.png", 2, "--screenshot"},
        {"--screenshot a.png", 2, "--screenshot"},
        {"--headless --input /no/such/file", 2, "--input"},
        // Values past their range or not plainly written: refused, never wrapped or guessed.
        {"--headless --window 4294967360x960", 2, "--window"},
        {"--headless --window 540x-960", 2, "--window"},
        {"--headless --seed 010", 2, "--seed"},
        {"--headless --seed ''", 2, "--seed"},
        {"--headless --seed xyz", 2, "--seed"},
        {"--headless --seed 4294967296", 2, "--seed"},
        {"--headless --seed -1", 2, "--seed"},
        {"--headless --frames 1 --seed 4294967295", 0, nullptr},
        {"--headless --frames 1 --seed 0", 0, nullptr},
        {"--headless --data-dir ''", 2, "--data-dir"},
        {"--headless --data-dir @/file", 2, "--data-dir"},
        {"--headless --data-dir @/file/sub", 2, "--data-dir"},
        {"--headless --frames 1 --log @/missing/dir/x.log", 2, "--log"},
        {"--headless --frames 1 --log @/file/x.log", 2, "--log"},
    };
    // A regular file, which can never be a folder; a folder that is not there.
    fs::remove_all(Scratch());
    fs::create_directories(Scratch());
    std::ofstream(Scratch() + "/file") << "x";
    for (auto& r : rows) {
        const std::string args = WithScratch(r.args);
        // Rows that name their own data folder get no other.
        GameOutput run =
            args.find("--data-dir") != std::string::npos ? RunGameWithOutput(args) : RunCli(args);
        EXPECT_EQ(run.code, r.code) << args;
        if (r.code != 2) continue;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
        EXPECT_NE(run.err.find(r.names), std::string::npos) << args << ": " << run.err;
        EXPECT_NE(run.err.find("see --help"), std::string::npos) << args << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    EXPECT_FALSE(fs::exists(Scratch() + "/never-made"));
    EXPECT_FALSE(fs::exists(Scratch() + "/missing"));
}

// The refusal says what was wrong with the value.
TEST(Cli, BadSeedAndWindowSayWhatIsExpected) {
    GameOutput seed = RunCli("--headless --seed xyz");
    EXPECT_NE(seed.err.find("plain decimal number"), std::string::npos) << seed.err;
    GameOutput window = RunCli("--headless --window 4294967360x960");
    EXPECT_NE(window.err.find("between 64 and 8192"), std::string::npos) << window.err;
}

// --help lists every option with what it does.
TEST(Cli, HelpDocumentsEveryOption) {
    GameOutput run = RunCli("--help");
    ASSERT_EQ(run.code, 0);
    for (const char* opt :
         {"--headless", "--frames", "--seed", "--data-dir", "--reset-progress", "--time-scale",
          "--window", "--screenshot", "--capture", "--record-input", "--input", "--demo", "--mute",
          "--log", "--log-level", "--autoplay", "--trace", "--open"})
        EXPECT_NE(run.out.find(std::string("  ") + opt + " "), std::string::npos) << opt;
    EXPECT_NE(run.out.find(",--help "), std::string::npos);
    // The window names --open accepts.
    EXPECT_NE(run.out.find("SetCom"), std::string::npos);
}

// The log level filters what reaches stderr: "off" leaves a whole run silent.
TEST(Cli, LogLevelOffIsSilent) {
    GameOutput quiet = RunCli("--headless --frames 5 --log-level off");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    GameOutput loud = RunCli("--headless --frames 5 --log-level info");
    EXPECT_NE(loud.err.find("linesword: ran 5 frames"), std::string::npos) << loud.err;
}

// --mute silences the engine, not the game: the same seed plays the same game, and the game's
// sound setting in the store is left as it was.
TEST(Cli, MuteChangesNeitherTheGameNorTheStore) {
    std::string dir = DataDir() + "-mute";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* run : {"muted", "loud"})
        ASSERT_EQ(RunGame("--headless --frames 400 --seed 2 --autoplay 1 --data-dir " + dir + "/" +
                          run + " --trace " + dir + "/" + run + ".jsonl" +
                          (std::string(run) == "muted" ? " --mute" : "")),
                  0);
    auto read = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    std::string muted = read(dir + "/muted.jsonl");
    EXPECT_NE(muted.find("\"event\":\"stroke\""), std::string::npos);
    EXPECT_EQ(muted, read(dir + "/loud.jsonl"));
    ASSERT_TRUE(engine::Prefs::Open(dir + "/muted"));
    EXPECT_FALSE(engine::Prefs::HasKey("ActiveBgm"));
    engine::Prefs::Close();
    fs::remove_all(dir);
}

}  // namespace
