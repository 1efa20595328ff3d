// The autoplay progress: redrawn in place on a terminal, a plain line per level elsewhere, a
// summary at the end either way.
#include <gtest/gtest.h>

#include "app/progress_bar.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using app::ProgressBar;
using app::ProgressCounts;

const std::vector<ProgressCounts> kRun = {
    {.played = 1, .total = 3, .wins = 1, .losses = 0, .elapsed = 4.25},
    {.played = 2, .total = 3, .wins = 1, .losses = 1, .elapsed = 9.0},
    {.played = 3, .total = 3, .wins = 2, .losses = 1, .elapsed = 13.5},
};

std::string Play(bool terminal) {
    std::ostringstream out;
    ProgressBar bar(out, terminal);
    bar.Start(3);
    for (const ProgressCounts& c : kRun) bar.Level(c);
    bar.Finish(kRun.back());
    return out.str();
}

const char* kSummary = "autoplay: 3 levels of 3 played, 2 wins, 1 loss in 13.5 s (4.5 s a level)\n";

TEST(ProgressBar, PlainModeWritesALinePerLevelThenTheSummary) {
    EXPECT_EQ(Play(false),
              "autoplay: level 1 of 3 done, 1 win, 0 losses, 4.2 s\n"
              "autoplay: level 2 of 3 done, 1 win, 1 loss, 9.0 s\n"
              "autoplay: level 3 of 3 done, 2 wins, 1 loss, 13.5 s\n" +
                  std::string(kSummary));
}

TEST(ProgressBar, TerminalModeRedrawsOneLineInPlace) {
    std::string s = Play(true);
    // One line until the summary: every redraw starts with a carriage return.
    ASSERT_EQ(s.find('\n'), s.rfind('\n', s.size() - 2));
    std::string bar = s.substr(0, s.find('\n'));
    std::vector<std::string> draws;
    for (size_t at = bar.find('\r'); at != std::string::npos;) {
        size_t next = bar.find('\r', at + 1);
        draws.push_back(bar.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    ASSERT_EQ(draws.size(), 4u);  // the empty bar and one per level
    EXPECT_EQ(draws[0], "[------------------------] level 1 of 3  wins 0  losses 0  0.0 s");
    EXPECT_EQ(draws[1], "[########----------------] level 2 of 3  wins 1  losses 0  4.2 s");
    EXPECT_EQ(draws[3], "[########################] level 3 of 3  wins 2  losses 1  13.5 s");
    EXPECT_EQ(s.substr(s.find('\n') + 1), kSummary);
}

// A shorter redraw blanks what a longer one left behind; odd counts stay in range.
TEST(ProgressBar, ShorterRedrawsBlankTheTailAndBadCountsStayInRange) {
    std::ostringstream out;
    ProgressBar bar(out, true);
    bar.Level({.played = 1, .total = 2, .wins = 1, .elapsed = 12345.0});
    bar.Level({.played = 7, .total = 0, .wins = 0, .losses = 7, .elapsed = -1});
    std::string s = out.str();
    std::string second = s.substr(s.rfind('\r') + 1);
    EXPECT_EQ(second.rfind("[########################] level 1 of 0", 0), 0u) << second;
    EXPECT_EQ(second.size(), s.find('\r', 1) - 1) << "the tail of the longer line is blanked";
    EXPECT_NE(second.find("0.0 s"), std::string::npos);
}

// The tally behind the bar: levels, wins and losses as the bot reports them, time from the
// start, one summary however often the host finishes.
TEST(AutoplayProgress, CountsLevelsAndTimesThemFromTheStart) {
    std::ostringstream out;
    ProgressBar bar(out, false);
    double now = 100.0;
    app::AutoplayProgress progress(bar, 3, [&] { return now; });
    now = 104.25;
    progress.LevelDone(true);
    now = 109.0;
    progress.LevelDone(false);
    now = 113.5;
    progress.LevelDone(true);
    progress.Finish();
    progress.Finish();
    progress.LevelDone(true);
    EXPECT_EQ(progress.counts().played, 3);
    std::string expected;
    {
        std::ostringstream want;
        ProgressBar plain(want, false);
        plain.Start(3);
        for (const ProgressCounts& c : kRun) plain.Level(c);
        plain.Finish(kRun.back());
        expected = want.str();
    }
    EXPECT_EQ(out.str(), expected);
}

}  // namespace
