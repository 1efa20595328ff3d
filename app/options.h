#pragma once
// The linesword command line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: run until the window closes (headless: 600)
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    bool resetProgress = false;
    std::string logFile;
    std::string logLevel = "info";  // trace, debug, info, warn, error or off
    double timeScale = 1.0;         // host clock multiplier, never the game's time scale
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;   // PNG of the last frame (needs a window)
    std::string captureDir;   // a numbered PNG of every frame (needs a window)
    std::string recordInput;  // JSON lines of every touch and key event
    std::string inputFile;    // replay instead of the device
    bool demo = false;        // the engine demo scene instead of the game
    bool mute = false;        // no sound; the stored sound setting is left alone
    int autoplay = 0;         // levels the bot plays (0: a player plays)
    std::string traceFile;    // game events as JSON lines
    std::string openWindow;   // a window opened by resource name after boot
};

// Parses argv. Returns the options, or an exit code: 0 after --help, 2 for bad input (with one
// line on stderr naming the option and the problem). `windowNames` are what --open accepts
// (listed in the help); left empty, any name passes here and the game logs an unknown one.
struct ParseResult {
    std::optional<AppOptions> options;
    int exitCode = 0;
};
ParseResult ParseOptions(int argc, char** argv, const std::vector<std::string>& windowNames = {});

// The value forms the options take, for the parser and its tests: a seed is a plain decimal
// number in 32 bits; a window size is WxH with each side from 64 to 8192.
std::optional<uint32_t> ParseSeed(std::string_view s);
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view s);

// The one line a refused run prints on stderr ("linesword: <message>; see --help"); returns 2.
int RefuseRun(std::string message);

}  // namespace app
