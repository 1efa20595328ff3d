/*
 * Rebuilds a game's saved progress from its data folder and checks it against the trace of the run
 * that changed it. The store is copied to a scratch folder, opened and closed there once through
 * the engine's own preference code, then read directly with SQLite, and each problem on the way is
 * gathered as text instead of being thrown. The trace is reduced to counts, sums and purchase
 * lists for one run. The final check takes the progress before the run, the progress after it and
 * those steps, and allows for one step that reached the store but not the trace. Speed, attack and
 * health are kinds 0, 1 and 2 throughout.
 */
#include "progress_check.h"

#include <fmt/format.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/content/level_config.h"
#include "game/content/update_config.h"

namespace reliability {
namespace fs = std::filesystem;

namespace {

// The store's own lines at warning level or above while it lives.
class StoreWarnings {
  public:
    // The sink keeps a reference to out_, so out_ has to be declared before sink_: members are
    // built in that order and destroyed in reverse.
    StoreWarnings() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        // The level comes first, so that Lines() can test it as a prefix: "warning|prefs: x" is
        // kept, "info|prefs: x" is not.
        sink_->set_pattern("%l|%v");
        engine::Log::Logger().sinks().push_back(sink_);
    }
    // The logger outlives this object and shares ownership of the sink. Left in its list, the sink
    // would go on writing to a destroyed out_.
    ~StoreWarnings() { std::erase(engine::Log::Logger().sinks(), sink_); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string l; std::getline(in, l);)
            if (l.find("|prefs:") != std::string::npos &&
                (l.rfind("warning|", 0) == 0 || l.rfind("error|", 0) == 0))
                lines.push_back(l);
        return lines;
    }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// One stored value to read: its key, the inclusive range it must lie in, and where it goes in
// Progress.
struct Key {
    const char* name;
    int lo, hi;
    // Null for a grade, which goes to grades[kind] instead.
    int Progress::*field;
    int kind;  // -1, or the grade kind the key holds
};

}  // namespace

// Works on a copy, since opening the store replays its log and may move files aside, which would
// alter what the next run starts from. The progress is meaningful only when problems is empty.
StoreReading ReadStoredProgress(const fs::path& dataDir, const fs::path& scratchDir) {
    StoreReading out;
    std::error_code ec;
    // Files left by an earlier call, such as an old log or a ".corrupt-" file, would otherwise be
    // taken for part of this store.
    fs::remove_all(scratchDir, ec);
    fs::create_directories(scratchDir, ec);
    // Commits not yet checkpointed exist only in the -wal file; without it the copy would look
    // older than the store really is.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) {
        if (!fs::exists(dataDir / name)) continue;
        fs::copy_file(dataDir / name, scratchDir / name, ec);
        if (ec) out.problems.push_back(fmt::format("cannot copy {}: {}", name, ec.message()));
    }
    {
        // Only what went wrong: the store's line for each plain open is noise here.
        StoreWarnings warnings;
        // The logger is shared by the whole process, so its level is put back after the store
        // closes.
        spdlog::level::level_enum was = engine::Log::Logger().level();
        engine::Log::SetLevel(spdlog::level::warn);
        if (!engine::Prefs::Open(scratchDir.string()))
            out.problems.push_back("the store does not open");
        engine::Prefs::Close();  // checkpoints the replayed log into the copy
        engine::Log::SetLevel(was);
        for (std::string& l : warnings.Lines()) out.problems.push_back(std::move(l));
    }
    for (auto& e : fs::directory_iterator(scratchDir, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            out.problems.push_back("the store was moved aside as " + e.path().filename().string());
    if (!out.problems.empty()) return out;

    sqlite3* db = nullptr;
    fs::path file = scratchDir / "prefs.sqlite";
    // SQLite can hand back a handle even when opening fails, so the failure path closes it too.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out.problems.push_back("cannot read the store copy");
        sqlite3_close(db);
        return out;
    }
    const int maxGrade = int(game::Update_Config::GetAll().size());
    // A key with no row is no problem and leaves the Progress default. A stored PendingRewardLevel
    // of 0 is out of range.
    const Key keys[] = {
        {"Level", 1, INT_MAX, &Progress::level, -1},
        {"Money", 0, INT_MAX, &Progress::money, -1},
        {"Gem", 0, INT_MAX, &Progress::gem, -1},
        {"SpeedGrade", 1, maxGrade, nullptr, 0},
        {"AttGrade", 1, maxGrade, nullptr, 1},
        {"HpGrade", 1, maxGrade, nullptr, 2},
        {"PendingRewardLevel", 1, INT_MAX, &Progress::owed, -1},
    };
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM prefs WHERE key = ?1", -1, &st,
                       nullptr);
    for (const Key& k : keys) {
        sqlite3_bind_text(st, 1, k.name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Read as 64 bits so that 2147483648 fails the range check instead of wrapping to a
            // negative int.
            sqlite3_int64 v = sqlite3_column_int64(st, 1);
            // Checked apart from the value because SQLite would quietly convert a text "12" to 12.
            if (type != "integer") {
                out.problems.push_back(fmt::format("{} is stored as {}", k.name, type));
            } else if (v < k.lo || v > k.hi) {
                out.problems.push_back(fmt::format("{} = {} is out of range", k.name, v));
            } else if (k.field) {
                out.progress.*k.field = int(v);
            } else {
                out.progress.grades[size_t(k.kind)] = int(v);
            }
        }
        // A statement that has been stepped must be reset before the next key can be bound to it.
        sqlite3_reset(st);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A trace that does not exist reads as empty text and gives a run without steps.
RunSteps ReadTrace(const fs::path& traceFile) {
    RunSteps out;
    std::ifstream in(traceFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t start = 0;
    // Only lines ended by a newline are read. A kill can cut the last line short, and that tail is
    // dropped without being reported.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        // The last argument turns exceptions off; bad JSON comes back as a discarded value.
        auto line = nlohmann::json::parse(text.begin() + long(start), text.begin() + long(end),
                                          nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            out.problems.push_back("unreadable trace line: " + text.substr(start, end - start));
            continue;
        }
        std::string event = line.value("event", "");
        if (event == "victory") {
            ++out.victories;
            out.moneyEarned += line.value("money", 0);
        } else if (event == "defeat") {
            out.moneyEarned += line.value("money", 0);
        } else if (event == "reward") {
            ++out.rewards;
            out.gemsEarned += line.value("gems", 0);
        } else if (event == "purchase") {
            std::string kind = line.value("kind", "");
            int k = kind == "speed" ? 0 : kind == "attack" ? 1 : kind == "health" ? 2 : -1;
            if (k < 0) {
                out.problems.push_back("purchase of an unknown kind: " + kind);
                continue;
            }
            out.purchases[size_t(k)].emplace_back(line.value("grade", 0), line.value("price", 0));
        }
    }
    return out;
}

// The price is in the row of the grade being reached: going from 1 to 2 reads row "2". Returns -1
// when there is no such row.
int PriceOfGrade(int kind, int grade) {
    const auto& rows = game::Update_Config::GetAll();
    auto it = rows.find(std::to_string(grade));
    if (it == rows.end()) return -1;
    const game::Update_ConfigData& r = it->second;
    return kind == 0 ? r.COST_3 : kind == 1 ? r.COST_2 : r.COST_1;
}

int RewardOfLevel(int level) {
    // The level's row as the level manager picks it: the table repeats past its last row.
    const auto& rows = game::Level_Config::GetAll();
    const int n = int(rows.size());
    if (n == 0 || level < 1) return 0;
    // With 10 rows, level 10 uses row 10, level 11 row 1, and level 20 gives 0, which the next
    // line turns into row 10.
    int id = level <= n ? level : level % n;
    if (id == 0) id = n;
    const game::Level_ConfigData* row = game::Level_Config::Get(std::to_string(id));
    return row ? row->Reward : 0;
}

// An empty result means the run is consistent. The steps must come from exactly the run between
// the two readings.
std::vector<std::string> CheckStep(const Progress& before, const Progress& after,
                                   const RunSteps& steps) {
    std::vector<std::string> faults = steps.problems;
    if (after.level < before.level)
        faults.push_back(
            fmt::format("the level went back from {} to {}", before.level, after.level));
    // Steps stored but not traced: only the run's last step can be one.
    int untraced = 0;
    // From level 3 to 5 with one victory traced leaves 1 untraced. A negative result means a
    // traced win was not stored.
    int untracedVictories = after.level - before.level - steps.victories;
    if (untracedVictories < 0)
        faults.push_back(fmt::format("{} victories traced, but the level rose by {}",
                                     steps.victories, after.level - before.level));
    else
        untraced += untracedVictories;

    long long spent = 0;
    static const char* const kKinds[] = {"speed", "attack", "health"};
    for (int k = 0; k < 3; ++k) {
        int from = before.grades[size_t(k)], to = after.grades[size_t(k)];
        const auto& bought = steps.purchases[size_t(k)];
        if (to < from) {
            faults.push_back(
                fmt::format("the {} grade went back from {} to {}", kKinds[k], from, to));
            continue;
        }
        for (size_t i = 0; i < bought.size(); ++i) {
            auto [grade, price] = bought[i];
            // Starting from grade 2, the traced purchases must reach 3, then 4, with no gap or
            // repeat.
            if (grade != from + int(i) + 1)
                faults.push_back(fmt::format("{} grade {} traced after grade {}", kKinds[k], grade,
                                             from + int(i)));
            if (price != PriceOfGrade(k, grade))
                faults.push_back(fmt::format("{} grade {} traced at {}, its price is {}", kKinds[k],
                                             grade, price, PriceOfGrade(k, grade)));
        }
        int extra = to - from - int(bought.size());
        if (extra < 0)
            faults.push_back(fmt::format("{} {} purchases traced, but the grade rose by {}",
                                         bought.size(), kKinds[k], to - from));
        else
            untraced += extra;
        // Sums the stored grades, not the traced ones, so an untraced purchase is charged as well.
        for (int g = from + 1; g <= to; ++g) spent += PriceOfGrade(k, g);
    }
    // Money: what the traced payouts brought in, less the price of every grade now stored. A
    // grade stored without its money, or money paid for a grade not stored, shows here. What
    // is left over must be the payout of the one untraced step, if any: a victory pays the row
    // of the level it leads to, a defeat half the row of the level it keeps.
    long long expected = before.money + steps.moneyEarned - spent;
    // Stored money is an int, so a larger expected sum is compared as INT_MAX.
    long long left = after.money - std::min<long long>(expected, INT_MAX);
    if (untracedVictories == 1) {
        left -= RewardOfLevel(after.level);
    } else if (left != 0 && left == RewardOfLevel(after.level) / 2) {
        // The half is an integer division, so a reward of 25 gives 12. Requiring a non-zero
        // remainder keeps a reward of 0 or 1 from counting a defeat in every balanced run.
        ++untraced;  // a defeat paid, killed before its line
        left = 0;
    }
    if (left != 0)
        faults.push_back(fmt::format(
            "money {} -> {}: {} earned and {} spent on grades {}/{}/{} -> {}/{}/{} make {}",
            before.money, after.money, steps.moneyEarned, spent, before.grades[0], before.grades[1],
            before.grades[2], after.grades[0], after.grades[1], after.grades[2], expected));
    // Gems come only from rewards, whose amount the trace alone knows: more than traced is one
    // untraced reward.
    long long gems = std::min<long long>(before.gem + steps.gemsEarned, INT_MAX);
    // The amount of an untraced reward cannot be checked here, only that there was one.
    const bool untracedReward = after.gem > gems;
    if (untracedReward)
        ++untraced;
    else if (after.gem < gems)
        faults.push_back(
            fmt::format("gems {} -> {}, {} traced", before.gem, after.gem, steps.gemsEarned));
    // Each win owes its reward until one payment clears it: what was owed before, plus the
    // wins, less what is owed now, is what was paid.
    if (after.owed != 0 && after.owed != after.level - 1 && after.level != INT_MAX)
        faults.push_back(
            fmt::format("a reward owed for level {} at level {}", after.owed, after.level));
    const int wins = after.level - before.level;
    // Nothing owed before, two wins and one reward still owed gives 0 + 2 - 1 = 1 payment.
    const int owedAndPaid = (before.owed != 0) + wins - (after.owed != 0);
    const int paid = steps.rewards + untracedReward;
    if (wins >= 0 && paid != owedAndPaid)
        faults.push_back(
            fmt::format("rewards: {} paid, {} owed (owed before: {}, wins: {}, "
                        "owed after: {})",
                        paid, owedAndPaid, before.owed, wins, after.owed));
    // The allowance is shared by all kinds of step: an untraced victory together with an untraced
    // purchase makes 2 and is a fault.
    if (untraced > 1) faults.push_back(fmt::format("{} stored steps have no trace line", untraced));
    return faults;
}

}  // namespace reliability
