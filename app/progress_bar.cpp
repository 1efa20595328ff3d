/*
 * Reports an autoplay run in two parts: AutoplayProgress keeps the counts and the clock, and
 * ProgressBar turns a snapshot of them into text. Construction starts the bar, each LevelDone
 * passes on new counts, and Finish prints the summary. On a terminal the bar remembers whether it
 * has drawn and how wide its last line was, so that it can redraw in place.
 */
#include "app/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

namespace app {
namespace {

constexpr int kBarCells = 24;

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", std::max(0.0, s));
    return buf;
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool ProgressBar::StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::Start(int total) {
    if (terminal_) Draw({.played = 0, .total = total});
}

void ProgressBar::Level(const ProgressCounts& c) {
    if (terminal_) {
        Draw(c);
        return;
    }
    out_ << "autoplay: level " << c.played << " of " << c.total << " done, "
         << Plural(c.wins, "win", "wins") << ", " << Plural(c.losses, "loss", "losses") << ", "
         << Seconds(c.elapsed) << "\n";
    out_.flush();
}

void ProgressBar::Finish(const ProgressCounts& c) {
    // The bar leaves the cursor on its own line, so the summary needs a break first; if nothing
    // was drawn, this would only add an empty line.
    if (terminal_ && drawn_) out_ << "\n";
    drawn_ = false;
    out_ << "autoplay: " << Plural(c.played, "level", "levels") << " of " << c.total << " played, "
         << Plural(c.wins, "win", "wins") << ", " << Plural(c.losses, "loss", "losses") << " in "
         << Seconds(c.elapsed);
    // The test avoids dividing by zero when no level was finished. Three levels in 30 s give 10.0
    // s a level.
    if (c.played > 0) out_ << " (" << Seconds(c.elapsed / c.played) << " a level)";
    out_ << "\n";
    out_.flush();
}

void ProgressBar::Draw(const ProgressCounts& c) {
    // A run of 0 levels would otherwise divide by zero on the next line.
    int total = std::max(c.total, 1);
    // Integer division rounds down: 1 of 5 levels fills 24 / 5 = 4 cells. The clamp covers more
    // levels played than planned.
    int filled = std::clamp(c.played * kBarCells / total, 0, kBarCells);
    // The level under way, or the last one once all are played.
    int current = std::min(c.played + 1, std::max(c.total, 1));
    std::string line =
        "[" + std::string(size_t(filled), '#') + std::string(size_t(kBarCells - filled), '-') +
        "] level " + std::to_string(current) + " of " + std::to_string(c.total) + "  wins " +
        std::to_string(c.wins) + "  losses " + std::to_string(c.losses) + "  " + Seconds(c.elapsed);
    int width = int(line.size());
    // A carriage return does not erase, so a shorter line is padded over the old one. After 60
    // characters, a line of 58 gets two spaces. The width kept is the one without padding, as the
    // padded cells are blank by then.
    if (width < width_) line += std::string(size_t(width_ - width), ' ');
    width_ = width;
    out_ << "\r" << line;
    out_.flush();
    drawn_ = true;
}

// An empty clock falls back to WallSeconds. Members are initialised in the order they are
// declared, so `clock_` has to stay declared before `start_`, which calls it.
AutoplayProgress::AutoplayProgress(ProgressBar& bar, int total, Clock clock)
    : bar_(bar), clock_(clock ? std::move(clock) : Clock(WallSeconds)), start_(clock_()) {
    counts_.total = std::max(total, 0);
    bar_.Start(counts_.total);
}

double AutoplayProgress::WallSeconds() {
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system time. Its absolute value means
    // nothing; only differences are used.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AutoplayProgress::LevelDone(bool won) {
    if (finished_) return;
    ++counts_.played;
    // The conditional picks the counter to raise, so wins and losses always add up to the levels
    // played.
    ++(won ? counts_.wins : counts_.losses);
    counts_.elapsed = Elapsed();
    bar_.Level(counts_);
}

void AutoplayProgress::Finish() {
    // Once: a second call would print a second summary.
    if (finished_) return;
    finished_ = true;
    counts_.elapsed = Elapsed();
    bar_.Finish(counts_);
}

}  // namespace app
