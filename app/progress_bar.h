#pragma once
// The autoplay run's progress on stderr. On a terminal one bar is redrawn in place (\r) after
// every level; into a file or a pipe each level gets a plain line, so a log stays readable.
// A summary line ends the run either way.
#include <functional>
#include <iosfwd>

namespace app {

struct ProgressCounts {
    int played = 0;  // levels finished so far
    int total = 0;   // levels the run plays
    int wins = 0;
    int losses = 0;
    double elapsed = 0;  // wall seconds since the run began
};

class ProgressBar {
  public:
    ProgressBar(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
    // Whether stderr is a terminal (where the bar is redrawn in place).
    static bool StderrIsTerminal();

    // Before the first level: the empty bar (nothing in plain mode).
    void Start(int total);
    // After each level.
    void Level(const ProgressCounts& c);
    // Once at the end; closes the bar's line first.
    void Finish(const ProgressCounts& c);

  private:
    void Draw(const ProgressCounts& c);
    std::ostream& out_;
    bool terminal_ = false;
    bool drawn_ = false;
    int width_ = 0;  // characters of the last bar, blanked by a shorter one
};

// Counts an autoplay run for its bar: the host calls LevelDone from the bot's per-level hook and
// Finish once at the end. Elapsed time is wall time from construction, read through `clock`
// (seconds), which tests replace.
class AutoplayProgress {
  public:
    using Clock = std::function<double()>;
    AutoplayProgress(ProgressBar& bar, int total, Clock clock = WallSeconds);
    static double WallSeconds();

    void LevelDone(bool won);
    void Finish();
    const ProgressCounts& counts() const { return counts_; }

  private:
    double Elapsed() const { return clock_() - start_; }
    ProgressBar& bar_;
    Clock clock_;
    double start_ = 0;
    ProgressCounts counts_;
    bool finished_ = false;
};

}  // namespace app
