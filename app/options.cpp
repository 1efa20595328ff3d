#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace app {

ParseResult ParseOptions(int argc, char** argv) {
    AppOptions o;
    CLI::App cli{"linesword: draw one line, roll fifty balls, grow your sword, win the fight."};
    cli.add_flag("--headless", o.headless, "run without a window (fixed 1/100 s frames)");
    cli.add_option("--frames", o.frames, "run N frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed of the game's random generator");
    cli.add_option("--data-dir", o.dataDir, "where the preference store lives");
    cli.add_flag("--reset-progress", o.resetProgress, "forget all stored progress first");
    cli.add_option("--log", o.logFile, "also write the log to this file");
    cli.add_option("--time-scale", o.timeScale, "host clock multiplier (fast-forward)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame (with --frames N)");
    cli.add_option("--record-input", o.recordInput, "record touch and key events as JSON lines");
    cli.add_option("--input", o.inputFile, "replay recorded events instead of the device")
        ->check(CLI::ExistingFile);
    cli.add_option("--autoplay", o.autoplay, "a bot plays N levels (draws each reference stroke)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--trace", o.traceFile, "write the game's events as JSON lines to FILE");
    cli.add_flag("--demo", o.demo, "show the engine demo scene instead of the game");
    std::string window;
    cli.add_option("--window", window, "window size WxH (default 540x960)")
        ->check([](const std::string& s) -> std::string {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return "expected WxH with each side between 64 and 8192";
            return {};
        });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp& e) {
        cli.exit(e);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        std::cerr << cli.help();
        return {std::nullopt, 2};
    }
    o.seedGiven = cli.count("--seed") > 0;
    if (!o.screenshot.empty() && o.headless) {
        std::cerr << "--screenshot needs a window: it cannot be combined with --headless\n";
        return {std::nullopt, 2};
    }
    if (!o.screenshot.empty() && o.frames < 1) {
        std::cerr << "--screenshot needs --frames N (N >= 1): the frame to capture\n";
        return {std::nullopt, 2};
    }
    if (!window.empty()) std::sscanf(window.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    return {o, 0};
}

}  // namespace app
