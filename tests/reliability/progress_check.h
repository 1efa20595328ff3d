#pragma once
// What a killed run may have done to the player's progress, checked from the store it left and
// the trace it wrote. A run's store changes are all-or-nothing steps; the trace line of a step is
// written just after the step is stored, so a kill can leave the last step stored but untraced.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

// The stored progress, each key as the game reads it when it was never written.
struct Progress {
    int level = 1;
    int money = 1000;
    int gem = 0;
    std::array<int, 3> grades{1, 1, 1};  // speed, attack, health: the home bar's kinds 1, 2, 3
    int owed = 0;                        // the level whose gem reward is owed, 0 for none

    bool operator==(const Progress&) const = default;
};

// Opens a copy of <dataDir>'s store (its log too, so a kill's last commits are replayed as the
// game would replay them, while the game's own files stay exactly as the kill left them) through
// the game's store code, and reads the progress keys raw. Any warning or error the store logs on
// opening, a file moved aside, a value stored as anything but an integer, or out of its range
// (a negative currency, a grade outside the upgrade table) is one problem line.
struct StoreReading {
    Progress progress;
    std::vector<std::string> problems;
};
StoreReading ReadStoredProgress(const std::filesystem::path& dataDir,
                                const std::filesystem::path& scratchDir);

// The stored steps a run's trace tells of.
struct RunSteps {
    int victories = 0;
    long long moneyEarned = 0;  // victory and defeat payouts
    long long gemsEarned = 0;   // rewards
    int rewards = 0;
    // Per kind, the grades bought in order, with the price paid for each.
    std::array<std::vector<std::pair<int, int>>, 3> purchases;
    std::vector<std::string> problems;  // unreadable lines (a last line cut by the kill is not)
};
RunSteps ReadTrace(const std::filesystem::path& traceFile);

// Price of buying grade `grade` (from grade - 1) of `kind` (0 speed, 1 attack, 2 health) in the
// game's upgrade table; -1 when the table has no such row.
int PriceOfGrade(int kind, int grade);

// Money a victory that leads to `level` pays (twice what a defeat at `level` pays).
int RewardOfLevel(int level);

// The faults in going from `before` to `after` through `steps`: progress gone backwards, money
// paid without the grade it bought or a grade without its money, payouts that do not add up,
// a win whose gem reward is neither paid nor owed, a reward paid that nothing owed.
std::vector<std::string> CheckStep(const Progress& before, const Progress& after,
                                   const RunSteps& steps);

}  // namespace reliability
