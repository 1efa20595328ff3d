/*
 * Turns the command line into checked run options. ParseOptions binds each option to a field or a
 * local string, lets the parser run the validators on the raw text, then applies the rules that
 * span several options and converts the seed and window size from their strings. A refusal goes
 * through RefuseRun, and its result holds no options, only the exit code; a help request gives no
 * options either, but code 0. Validators and later conversions share ParseSeed and
 * ParseWindowSize, so both agree on which texts are valid.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace app {
namespace {

ParseResult Refuse(std::string message) {
    return {std::nullopt, RefuseRun(std::move(message))};
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// A whole number from `min` up, said plainly (the library's own range check names the largest
// double).
CLI::Validator WholeNumber(int min) {
    return CLI::Validator(
        [min](std::string& s) -> std::string {
            int v = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            // from_chars stops at the first character it cannot use, so "12x" gives 12 without an
            // error and only the end test catches it. A number too big for an int sets ec, and
            // "-1" with a min of 0 parses but fails the last test.
            if (ec != std::errc() || end != s.data() + s.size() || v < min)
                return "expected a whole number of " + std::to_string(min) + " or more, got '" + s +
                       "'";
            // An empty string tells the parser that the value is accepted.
            return {};
        },
        "");
}

// Digits only, as a person writes a number: no sign, no spaces, no leading zero (so "010" is
// not read as octal 8 or as 10 by surprise), no empty text.
std::optional<uint64_t> PlainDecimal(std::string_view s, uint64_t max) {
    // No 64-bit number has more than 20 digits. A lone "0" passes, since the zero test applies
    // only to longer text.
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Twenty digits can still exceed 64 bits, which sets ec; so does "-5", because an unsigned
    // parse takes no minus sign.
    if (ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

CLI::Validator PositiveReal() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // strtod also reads "inf" and "nan" and turns "1e999" into infinity, so isfinite has
            // to refuse them; "2x" stops at the x and fails the end test.
            if (s.empty() || *end != '\0' || !std::isfinite(v) || v <= 0)
                return "expected a number above 0, got '" + s + "'";
            return {};
        },
        "");
}

}  // namespace

// One line on stderr for any bad input, then exit code 2: the whole help would bury the one
// thing that went wrong.
int RefuseRun(std::string message) {
    // A value with a line break in it must not start a second, forged line.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    std::cerr << "linesword: " << message << "; see --help\n";
    return 2;
}

std::optional<uint32_t> ParseSeed(std::string_view s) {
    auto v = PlainDecimal(s, UINT32_MAX);
    if (!v) return std::nullopt;
    // The limit passed above makes this narrowing lossless.
    return uint32_t(*v);
}

std::optional<std::pair<int, int>> ParseWindowSize(std::string_view s) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" on the
    // right, which PlainDecimal refuses.
    size_t x = s.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = PlainDecimal(s.substr(0, x), 8192), h = PlainDecimal(s.substr(x + 1), 8192);
    if (!w || !h || *w < 64 || *h < 64) return std::nullopt;
    return std::pair<int, int>(int(*w), int(*h));
}

ParseResult ParseOptions(int argc, char** argv, const std::vector<std::string>& windowNames) {
    AppOptions o;
    CLI::App cli{"linesword: draw one line, roll fifty balls, grow your sword, win the fight."};
    cli.get_formatter()->column_width(26);
    cli.add_flag("--headless", o.headless, "run without a window; every frame advances 1/100 s");
    cli.add_option("--frames", o.frames, "run N frames, then exit")
        ->option_text("N")
        ->check(WholeNumber(0));
    // Held as text so that ParseSeed decides what counts as a number; the field is filled after
    // the parse.
    std::string seed;
    cli.add_option("--seed", seed, "seed of the game's random generator (same seed, same game)")
        ->option_text("S")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                if (!ParseSeed(s))
                    return "expected a plain decimal number from 0 to 4294967295, got '" + s + "'";
                return {};
            },
            ""));
    cli.add_option("--data-dir", o.dataDir,
                   "where the preference store lives (default $XDG_DATA_HOME/linesword)")
        ->option_text("DIR")
        ->check(CLI::Validator(
            [](std::string& s) -> std::string {
                return s.empty() ? "expected a folder, got an empty path" : std::string();
            },
            ""));
    cli.add_flag("--reset-progress", o.resetProgress, "forget all stored progress first");
    cli.add_option("--time-scale", o.timeScale, "host clock multiplier (fast-forward)")
        ->option_text("X")
        ->check(PositiveReal());
    // Stays empty when the option is not given, and the size already in the options is then kept.
    std::string window;
    cli.add_option("--window", window, "window size in points (default 540x960)")
        ->option_text("WxH")
        ->check([](const std::string& s) -> std::string {
            if (!ParseWindowSize(s))
                return "expected WxH with each side between 64 and 8192, got '" + s + "'";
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
    // With an empty list no check is attached, so the parser takes whatever name is given. The
    // list is captured by reference, which holds because the parser object does not outlive this
    // call.
    if (!windowNames.empty())
        open->check([&windowNames](const std::string& s) -> std::string {
            if (std::find(windowNames.begin(), windowNames.end(), s) != windowNames.end())
                return {};
            return "no window named '" + s + "' (known: " + Join(windowNames) + ")";
        });
    try {
        // Both help exceptions derive from ParseError, so their handlers must come first;
        // otherwise a request for help would be refused with code 2.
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
    // The value alone cannot show whether a seed was given, since 0 is a valid one; the host picks
    // a seed from the clock when this is false.
    o.seedGiven = cli.count("--seed") > 0;
    if (o.seedGiven) o.seed = *ParseSeed(seed);
    // Rules across options wait until everything is parsed, so the order on the command line does
    // not matter. The first one broken is the only one reported.
    if (!o.screenshot.empty() && o.headless)
        return Refuse("--screenshot needs a window: it cannot be combined with --headless");
    // "--frames 0" passes that option's own check and is turned away only here, together with
    // --screenshot.
    if (!o.screenshot.empty() && o.frames < 1)
        return Refuse("--screenshot needs --frames N (N >= 1): the frame to capture");
    if (!o.captureDir.empty() && o.headless)
        return Refuse("--capture needs a window: it cannot be combined with --headless");
    if (!window.empty()) {
        auto size = *ParseWindowSize(window);
        o.windowWidth = size.first;
        o.windowHeight = size.second;
    }
    return {o, 0};
}

}  // namespace app
