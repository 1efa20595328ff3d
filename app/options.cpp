/*
 * Turns the command line into AppOptions or an exit code. The parser writes straight into the
 * fields of one AppOptions, so an option that is not given keeps its default from the header.
 * Checks on a single value run during the parse; rules that involve two options come after it,
 * when all the values are known. Bad input of either kind ends in Refuse, while help leaves with
 * code 0.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {
namespace {

// One line on stderr for any bad input, then exit code 2: the whole help would bury the one
// thing that went wrong.
ParseResult Refuse(std::string message) {
    // Parser messages may span several lines; replacing the breaks keeps the promise of one line.
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << "linesword: " << message << "; see --help\n";
    return {std::nullopt, 2};
}

// The separator goes before each name except the first: "a" and "b" give "a, b", and an empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// A whole number from `min` up, said plainly (the library's own range check names the largest
// double).
CLI::Validator WholeNumber(int min) {
    // By the library's convention an empty string accepts the value, and any other text is the
    // error message.
    return CLI::Validator(
        [min](std::string& s) -> std::string {
            int v = 0;
            // from_chars stops at the first character that does not fit, so "12x" converts to 12
            // and is caught by the `end` test. Empty text and values too large for an int set
            // `ec`. "-1" converts and then fails against a `min` of 0.
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || end != s.data() + s.size() || v < min)
                return "expected a whole number of " + std::to_string(min) + " or more, got '" + s +
                       "'";
            return {};
        },
        "");
}

CLI::Validator PositiveReal() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            // strtod accepts "inf" and "nan" and turns "1e400" into infinity, which is why the
            // value must also be finite. `end` catches trailing text, as in "2x".
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != '\0' || !std::isfinite(v) || v <= 0)
                return "expected a number above 0, got '" + s + "'";
            return {};
        },
        "");
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv, const std::vector<std::string>& windowNames) {
    AppOptions o;
    CLI::App cli{"linesword: draw one line, roll fifty balls, grow your sword, win the fight."};
    cli.get_formatter()->column_width(26);
    cli.add_flag("--headless", o.headless, "run without a window; every frame advances 1/100 s");
    cli.add_option("--frames", o.frames, "run N frames, then exit")
        ->option_text("N")
        ->check(WholeNumber(0));
    cli.add_option("--seed", o.seed, "seed of the game's random generator (same seed, same game)")
        ->option_text("S");
    cli.add_option("--data-dir", o.dataDir,
                   "where the preference store lives (default $XDG_DATA_HOME/linesword)")
        ->option_text("DIR");
    cli.add_flag("--reset-progress", o.resetProgress, "forget all stored progress first");
    cli.add_option("--time-scale", o.timeScale, "host clock multiplier (fast-forward)")
        ->option_text("X")
        ->check(PositiveReal());
    std::string window;
    cli.add_option("--window", window, "window size in points (default 540x960)")
        ->option_text("WxH")
        ->check([](const std::string& s) -> std::string {
            // `extra` is there to catch trailing text: "540x960" fills three fields and passes,
            // "540x960px" fills four and is refused. "540X960" also fills three but fails the test
            // for a small x.
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return "expected WxH with each side between 64 and 8192";
            return {};
        });
    cli.add_option("--screenshot", o.screenshot, "write a PNG of frame N (with --frames N)")
        ->option_text("FILE");
    cli.add_option("--capture", o.captureDir,
                   "write a numbered PNG of every frame into DIR (made if missing), for a clip")
        ->option_text("DIR");
    cli.add_option("--record-input", o.recordInput, "record touch and key events as JSON lines")
        ->option_text("FILE");
    cli.add_option("--input", o.inputFile, "replay recorded events instead of the device")
        ->option_text("FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--demo", o.demo, "show the engine demo scene instead of the game");
    cli.add_flag("--mute", o.mute, "no sound; the game and its stored settings are unchanged");
    cli.add_option("--log", o.logFile, "also write the log to FILE")->option_text("FILE");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info (default), warn, error or off")
        ->option_text("L")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--autoplay", o.autoplay, "a bot plays N levels, with a progress line on stderr")
        ->option_text("N")
        ->check(WholeNumber(0));
    cli.add_option("--trace", o.traceFile, "write the game's events as JSON lines to FILE")
        ->option_text("FILE");
    CLI::Option* open =
        cli.add_option("--open", o.openWindow,
                       "after boot, open the window named RES" +
                           (windowNames.empty() ? std::string() : " (" + Join(windowNames) + ")"));
    open->option_text("RES");
    // The lambda holds `windowNames` by reference, which works because the parse happens before
    // this function returns.
    if (!windowNames.empty())
        open->check([&windowNames](const std::string& s) -> std::string {
            if (std::find(windowNames.begin(), windowNames.end(), s) != windowNames.end())
                return {};
            return "no window named '" + s + "' (known: " + Join(windowNames) + ")";
        });
    // The library reports help through exceptions as well, and they derive from ParseError, so
    // they have to be caught first or --help would be refused as bad input.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return {std::nullopt, 0};
    } catch (const CLI::CallForAllHelp& e) {
        cli.exit(e);
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        return Refuse(e.what());
    }
    // Asks the parser and not the value, because --seed 0 equals the default and would otherwise
    // look as if no seed had been given.
    o.seedGiven = cli.count("--seed") > 0;
    if (!o.screenshot.empty() && o.headless)
        return Refuse("--screenshot needs a window: it cannot be combined with --headless");
    // The default of -1 fails here too, so this covers a missing --frames as well as --frames 0,
    // which its own check lets through.
    if (!o.screenshot.empty() && o.frames < 1)
        return Refuse("--screenshot needs --frames N (N >= 1): the frame to capture");
    if (!o.captureDir.empty() && o.headless)
        return Refuse("--capture needs a window: it cannot be combined with --headless");
    // The text has already passed the check above, so both numbers are present and in range.
    // Without --window the defaults stay.
    if (!window.empty()) std::sscanf(window.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    return {o, 0};
}

}  // namespace app
