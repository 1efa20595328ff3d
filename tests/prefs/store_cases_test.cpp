// Bad stores the player's device can hand the game: each one still boots the game, says what
// was wrong in one log line, reads safe values and keeps whatever file it could not use.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/install_layers.h"
#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/local_data.h"
#include "game/install.h"
#include "mount.h"
#include "temp_dir.h"

// Named: the suite builds in one unity batch with prefs_test.cpp, whose helpers share names.
namespace store_cases {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using game::LocalData;

// The store lines at warning level or above, and the player-data lines, while it lives.
class StoreLines {
  public:
    // The pattern puts the level before the first bar and the message right after it, so
    // Problems() can filter on prefixes such as "warning|" and on "|prefs:" at the start of a
    // message.
    StoreLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%l|%v");
        engine::Log::Logger().sinks().push_back(sink_);
    }
    // Removes just this sink, matched by pointer, so the logger's other sinks stay. The logger
    // must not keep it after this object dies, because the sink writes into out_.
    ~StoreLines() { std::erase(engine::Log::Logger().sinks(), sink_); }
    std::vector<std::string> Problems() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string l; std::getline(in, l);) {
            // A store line counts only at warning or error level, while a player data line counts
            // at whatever level it was logged. "warning|prefs: x" is kept and "info|prefs: x" is
            // dropped.
            bool store = l.find("|prefs:") != std::string::npos &&
                         (l.rfind("warning|", 0) == 0 || l.rfind("error|", 0) == 0);
            if (store || l.find("|player data:") != std::string::npos) lines.push_back(l);
        }
        return lines;
    }

  private:
    // Declared before sink_, which holds a reference to it: members are built in this order and
    // destroyed in reverse, so the stream is there first.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// Finds the main files of stores that were set aside. Their -wal and -shm companions are left out
// so that one store moved aside counts as one entry, which the tests compare with 1. A folder that
// cannot be listed gives an empty result through the error code instead of throwing.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// The side files set aside as another database's, whose names end in `suffix` ("-wal").
std::vector<fs::path> ForeignFiles(const fs::path& dir, const std::string& suffix) {
    // An empty suffix matches each "prefs.sqlite.foreign-" name, which is how the test checks that
    // nothing at all was set aside. The size test keeps the subtraction below from wrapping when
    // the suffix is longer than the name.
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite.foreign-", 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    return out;
}

// A folder or an absent file yields a marker instead of content, so before and after can still be
// compared. For a folder this shows only that a folder is still there, not that its contents are
// the same.
std::string Bytes(const fs::path& file) {
    if (!fs::is_regular_file(file)) return fs::is_directory(file) ? "<folder>" : "<none>";
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs the statements and closes normally. When this is the last connection to a WAL database, the
// close checkpoints the log into the main file and removes it, so the edit is in the file itself.
// The function returns void because the ASSERT macros need that.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store with some progress in it, closed (its log checkpointed into the file).
void WriteProgress(const fs::path& dir) {
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Prefs::SetInt("Level", 7);
    Prefs::SetInt("Money", 1500);
    Prefs::SetInt("AttGrade", 3);
    for (int i = 0; i < 30; ++i)  // a few pages, so damage can land past the header
        Prefs::SetString("note" + std::to_string(i), std::string(100, char('a' + i % 26)));
    Prefs::Close();
}

struct Values {
    int level, money, att, speed, hp;
};
// What the player data reads when a key has no usable value: level 1, money 1000 and each grade 1.
constexpr Values kDefaults{1, 1000, 1, 1, 1};
// Mirrors WriteProgress, so the two must change together. Speed and hp stay at 1 because
// WriteProgress never sets those grades.
constexpr Values kProgress{7, 1500, 3, 1, 1};

// One bad store and what the boot must make of it. The table fills the fields by position, so
// their order matters, and the two with defaults come last so that most rows can leave them out. A
// null `line` means the boot must log no problem, and a false `keptAside` also demands that the
// store file is unchanged.
struct StoreCase {
    const char* name;
    // Makes the bad store in `dir` (a tmpfs when the case needs `disk`); returns a reason to
    // skip, or empty.
    std::function<std::string(const fs::path& dir, test::TinyDisk* disk)> prepare;
    size_t diskBytes;  // 0: a plain temp folder
    bool opens;        // whether a store is open afterwards
    const char* line;  // text of the one line that says what was wrong
    bool keptAside;    // the bad file moved aside, byte for byte
    Values values;     // what the player data reads
    // A side file of another database, moved aside byte for byte while the store stays.
    const char* foreignSideFile = nullptr;
    bool writes = true;  // a value set after the boot reads back
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Another database in <dir>/other, left as a killed program leaves it: its last commits in its
// write-ahead log. Returns the log.
fs::path OtherDatabaseLog(const fs::path& dir, int pageSize, int rows) {
    fs::create_directories(dir / "other");
    const fs::path file = dir / "other" / "other.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Without this, closing the last connection would checkpoint the log into the file and delete
    // it, leaving no -wal to copy.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The page size has to be set before the switch to WAL and before the first table, since
    // SQLite cannot change it once the database is in WAL mode. Level 33 and money 77777 differ
    // from both expected value sets, so a replay of this log into the store would show up in the
    // reads.
    std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) +
                      "; PRAGMA journal_mode=WAL;"
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                      "INSERT INTO prefs VALUES('Level', 'int', 33), ('Money', 'int', 77777);";
    // Each INSERT commits on its own and appends frames to the log, so `rows` controls how large
    // the other database and its log become.
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO prefs VALUES('pad" + std::to_string(i) + "', 'string', '" +
               std::string(200, 'p') + "');";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    return file.string() + "-wal";
}

// A store whose own log was left by a kill: Level 8 is committed in it, not yet in the file.
// `before` runs on the store first.
void KilledWithOwnLog(const fs::path& dir, const char* before = nullptr) {
    WriteProgress(dir);
    // Sql closes normally, so what `before` does is in the main file. Only the update below stays
    // in the log.
    if (before) Sql(dir / "prefs.sqlite", before);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    // Keeps the log and its -shm on close, as after a kill: the main file still says Level 7 and
    // the log says 8.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "UPDATE prefs SET value = 8 WHERE key = 'Level'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Opens and closes a store to get the game's own empty table, then runs `sql` on it. Keys that
// `sql` does not insert are absent and read as their defaults. The lambda is there because ASSERT
// needs a void function while this one returns a string; the empty result means "do not skip", and
// the test looks for a fatal failure itself.
std::string Tamper(const fs::path& dir, const char* sql) {
    [&] {
        ASSERT_TRUE(Prefs::Open(dir.string()));
        Prefs::Close();
        Sql(dir / "prefs.sqlite", sql);
    }();
    return {};
}

const StoreCase kCases[] = {
    {"TruncatedFile",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         fs::resize_file(dir / "prefs.sqlite", 2000);  // inside the first page
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"TruncatedAtAPage",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // Two pages of 4096 bytes. The header is intact and still names more pages than the file
         // now has, unlike the cut at 2000 bytes, which damages the first page itself.
         fs::resize_file(dir / "prefs.sqlite", 8192);  // whole pages, the rest gone
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"RandomBytes",
     [](const fs::path& dir, test::TinyDisk*) {
         // A fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 rng(16);
         std::string bytes(12000, '\0');
         for (char& c : bytes) c = char(rng());
         std::ofstream(dir / "prefs.sqlite", std::ios::binary) << bytes;
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"ForeignSqliteFile",
     [](const fs::path& dir, test::TinyDisk*) {
         Sql(dir / "prefs.sqlite",
             "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
             "INSERT INTO notes(body) VALUES('not ours');");
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"ForeignPrefsTable",
     [](const fs::path& dir, test::TinyDisk*) {
         // The table has the right name but other columns, so finding a table called prefs is not
         // enough to accept the file.
         Sql(dir / "prefs.sqlite",
             "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES(1, 2);");
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"FolderInItsPlace",
     [](const fs::path& dir, test::TinyDisk*) {
         // The inner folder makes this one non-empty, so a plain remove would fail on it; it has
         // to be moved as a whole.
         fs::create_directories(dir / "prefs.sqlite" / "inside");
         return std::string();
     },
     0, true, "(not a file); moved aside", true, kDefaults},
    {"ReadOnlyEmptyDataDir",
     [](const fs::path&, test::TinyDisk* disk) {
         // `disk` is null unless the case sets diskBytes, so a case that uses it needs a nonzero
         // size.
         return disk->SetReadOnly(true) ? std::string() : "cannot remount read-only";
     },
     64 << 10, false, "cannot open or create", false, kDefaults, nullptr, false},
    {"ReadOnlyDataDirWithProgress",
     [](const fs::path& dir, test::TinyDisk* disk) {
         // The progress has to be written and closed before the remount, after which nothing more
         // can be stored here.
         WriteProgress(dir);
         return disk->SetReadOnly(true) ? std::string() : "cannot remount read-only";
     },
     512 << 10, true, "its values are read, changes will not be kept", false, kProgress, nullptr,
     false},
    {"LevelZero",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Level', 'int', 0)");
     },
     0, true, "stored Level = 0 is out of range, read as 1", false, kDefaults},
    {"LevelNegative",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Level', 'int', -5)");
     },
     0, true, "stored Level = -5 is out of range, read as 1", false, kDefaults},
    {"LevelAtIntMax",
     [](const fs::path& dir, test::TinyDisk*) {
         // The largest int is a valid level: it reads back unchanged and no line is logged.
         // LevelPastTheLargestInt stores one more and does get a line.
         return Tamper(dir, "INSERT INTO prefs VALUES('Level', 'int', 2147483647)");
     },
     0,
     true,
     nullptr,
     false,
     {INT_MAX, 1000, 1, 1, 1}},
    {"GradeZero",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('AttGrade', 'int', 0)");
     },
     0, true, "stored AttGrade = 0 is out of range, read as 1", false, kDefaults},
    {"GradeOnePastTheTable",
     [](const fs::path& dir, test::TinyDisk*) {
         // The smallest value above the range: 51 is read as 50, the same limit that 999 falls
         // back to in the next case.
         return Tamper(dir, "INSERT INTO prefs VALUES('SpeedGrade', 'int', 51)");
     },
     0,
     true,
     "stored SpeedGrade = 51 is out of range, read as 50",
     false,
     {1, 1000, 1, 50, 1}},
    {"GradeFarPastTheTable",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('HpGrade', 'int', 999)");
     },
     0,
     true,
     "stored HpGrade = 999 is out of range, read as 50",
     false,
     {1, 1000, 1, 1, 50}},
    {"NegativeMoney",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Money', 'int', -300)");
     },
     0,
     true,
     "stored Money = -300 is out of range, read as 0",
     false,
     {1, 0, 1, 1, 1}},
    {"TextInAnIntKey",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Level', 'int', 'level nine')");
     },
     0, true, "'Level' holds text that is not an integer", false, kDefaults},
    {"ForeignLogOfASmallerDatabase",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // Grows the store from 33 rows to 66 and then to 132, well past the other database with
         // its two rows. The log is then that of a smaller database, though both use pages of 4096
         // bytes.
         Sql(dir / "prefs.sqlite",
             "INSERT INTO prefs SELECT 'a' || key, kind, value FROM prefs;"
             "INSERT INTO prefs SELECT 'b' || key, kind, value FROM prefs;");
         // This form of copy_file throws if the target exists. It works because the normal close
         // before it removed the store's own log.
         fs::copy_file(OtherDatabaseLog(dir, 4096, 0), dir / "prefs.sqlite-wal");
         return std::string();
     },
     0, true, "side files of another database beside", false, kProgress, "-wal"},
    {"ForeignLogOfAnotherPageSize",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         fs::copy_file(OtherDatabaseLog(dir, 1024, 100), dir / "prefs.sqlite-wal");
         return std::string();
     },
     0, true, "its page size 1024 is not the store's 4096", false, kProgress, "-wal"},
    {"ForeignLogOverTheStoresOwn",
     [](const fs::path& dir, test::TinyDisk*) {
         // As large as the store, so only the salts the store's -shm holds tell them apart.
         KilledWithOwnLog(dir);
         // The store's own log is still there, so the copy has to overwrite it. That log held
         // Level 8, which is why the expected level is the 7 in the main file.
         fs::copy_file(OtherDatabaseLog(dir, 4096, 100), dir / "prefs.sqlite-wal",
                       fs::copy_options::overwrite_existing);
         return std::string();
     },
     0, true, "its salts are not those of the store's -shm", false, kProgress, "-wal"},
    {"OwnLogLeftByAKill",
     [](const fs::path& dir, test::TinyDisk*) {
         KilledWithOwnLog(dir);
         return std::string();
     },
     0,
     true,
     nullptr,
     false,
     {8, 1500, 3, 1, 1}},
    {"HotJournalOfAnotherDatabase",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // Copied while the other database's transaction is open: its journal is hot.
         const fs::path other = dir / "other.sqlite";
         sqlite3* db = nullptr;
         sqlite3_open(other.c_str(), &db);
         // The open transaction has changed pages, so the journal holds their earlier content.
         // With synchronous=OFF SQLite writes the journal header complete at once instead of
         // finishing it at a sync, so the copy is usable as it is. It must be taken before the
         // ROLLBACK, which deletes the journal.
         sqlite3_exec(db,
                      "PRAGMA synchronous=OFF; CREATE TABLE t(x);"
                      "INSERT INTO t VALUES(randomblob(3000)), (randomblob(3000));"
                      "BEGIN; UPDATE t SET x = randomblob(3000);",
                      nullptr, nullptr, nullptr);
         fs::copy_file(other.string() + "-journal", dir / "prefs.sqlite-journal");
         sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return std::string();
     },
     0, true, "runs in WAL mode and never writes a rollback journal", false, kProgress, "-journal"},
    {"Trigger",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // The file goes aside but its values are carried into the new store. Were the trigger
         // carried along too, it could set Gem back to 0 and the test's gem write would not read
         // back.
         Sql(dir / "prefs.sqlite",
             "CREATE TRIGGER zero_gems AFTER INSERT ON prefs BEGIN "
             "UPDATE prefs SET value = 0 WHERE key = 'Gem'; END");
         return std::string();
     },
     0, true, "holds trigger 'zero_gems' besides the game's table", true, kProgress},
    {"RecursiveTrigger",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // Run, it would never end: refused before any write.
         Sql(dir / "prefs.sqlite",
             "CREATE TRIGGER spin AFTER INSERT ON prefs BEGIN SELECT count(*) FROM ("
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n);"
             "END");
         return std::string();
     },
     0, true, "holds trigger 'spin'", true, kProgress},
    {"TriggerAndItsOwnLogLeftByAKill",
     [](const fs::path& dir, test::TinyDisk*) {
         // The file goes aside without its log checkpointed into it; the log's rows are kept.
         KilledWithOwnLog(dir, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END");
         return std::string();
     },
     0,
     true,
     "holds trigger 't'",
     true,
     {8, 1500, 3, 1, 1}},
    {"View",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         Sql(dir / "prefs.sqlite", "CREATE VIEW rich AS SELECT key FROM prefs");
         return std::string();
     },
     0, true, "holds view 'rich'", true, kProgress},
    {"ExtraTable",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         Sql(dir / "prefs.sqlite", "CREATE TABLE cheats(x); INSERT INTO cheats VALUES(1)");
         return std::string();
     },
     0, true, "holds table 'cheats'", true, kProgress},
    {"CheckConstraint",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // A CHECK that asks for 900 MB on every write: refused before any write.
         Sql(dir / "prefs.sqlite",
             "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE "
             "prefs(key TEXT PRIMARY KEY, kind TEXT, value CHECK(length(zeroblob(900000000)) "
             "> 0))' WHERE name = 'prefs'");
         return std::string();
     },
     0, true, "its prefs table is not the game's", true, kDefaults},
    {"DuplicateKeys",
     [](const fs::path& dir, test::TinyDisk*) {
         WriteProgress(dir);
         // Rebuilds the table without its primary key so that keys can repeat. The 33 original
         // rows plus two for Level and one for Money make 36 rows with 33 distinct keys; the Gem
         // blob is the one row left out. The last rows win, so Level is 10, not 9, and Money is
         // 2500.
         Sql(dir / "prefs.sqlite",
             "ALTER TABLE prefs RENAME TO old;"
             "CREATE TABLE prefs(key TEXT, kind TEXT, value);"
             "INSERT INTO prefs SELECT key, kind, value FROM old; DROP TABLE old;"
             "INSERT INTO prefs VALUES('Level', 'int', 9), ('Money', 'int', 2500),"
             "('Level', 'int', 10), ('Gem', 'blob', x'00');");
         return std::string();
     },
     0,
     true,
     "33 of its values (36 rows: the last row of each key kept); rows without a value left out: 1",
     true,
     {10, 2500, 3, 1, 1}},
    {"MoneyAtTheLargest64BitInt",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Money', 'int', 9223372036854775807)");
     },
     0,
     true,
     "'Money' holds 9223372036854775807, outside the 32-bit range; read as 2147483647",
     false,
     {1, INT_MAX, 1, 1, 1}},
    {"LevelPastTheLargestInt",
     [](const fs::path& dir, test::TinyDisk*) {
         // One more than the largest 32-bit int. Cutting it to 32 bits would give a negative
         // number, so the expected value shows that it is limited instead.
         return Tamper(dir, "INSERT INTO prefs VALUES('Level', 'int', 2147483648)");
     },
     0,
     true,
     "'Level' holds 2147483648, outside the 32-bit range; read as 2147483647",
     false,
     {INT_MAX, 1000, 1, 1, 1}},
    {"BlobInAnIntKey",
     [](const fs::path& dir, test::TinyDisk*) {
         return Tamper(dir, "INSERT INTO prefs VALUES('Money', 'int', x'00ff')");
     },
     0, true, "'Money' holds no int, float or string", false, kDefaults},
};

class StoreCases : public ::testing::TestWithParam<StoreCase> {
  protected:
    // Also runs when the body leaves early through an ASSERT or a skip, and before `temp` is
    // destroyed, so the store is closed while its folder still exists.
    void TearDown() override { Prefs::Close(); }
    test::TempDir temp;
};

TEST_P(StoreCases, GameStartsSaysWhatWasWrongAndReadsSafeValues) {
    const StoreCase& c = GetParam();
    fs::path dir = temp.path();
    std::unique_ptr<test::TinyDisk> disk;
    if (c.diskBytes) {
        dir = temp.path() / "disk";
        disk = std::make_unique<test::TinyDisk>(dir, c.diskBytes);
        if (!disk->mounted()) GTEST_SKIP() << disk->error();
    }
    std::string skip = c.prepare(dir, disk.get());
    // An ASSERT that fails inside `prepare` returns only from the helper it is in, so the body has
    // to stop here itself.
    if (HasFatalFailure()) return;
    if (!skip.empty()) GTEST_SKIP() << skip;
    // Taken after the store was made bad and before the game opens it; the kept files are compared
    // with this at the end.
    std::string before = Bytes(dir / "prefs.sqlite");
    // "-none" is a suffix that no file is expected to have, so cases without a foreign side file
    // find nothing below and need no branch here.
    const std::string side = c.foreignSideFile ? c.foreignSideFile : "-none";
    std::string sideBefore = Bytes(dir / ("prefs.sqlite" + side));

    // Created only now, so lines logged while `prepare` opened the store are not counted.
    StoreLines lines;
    EXPECT_EQ(Prefs::Open(dir.string()), c.opens);
    {
        // The game boots on whatever the store gave it.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Engine e;
        app::InstallLayers();
        e.Service<engine::Tweens>();
        game::RegisterScenes();
        engine::SceneManager::Get().LoadScene(0);
        // Scene 0 has to hand over to scene 1 by itself within these frames; a boot stopped by the
        // store would not get there.
        e.RunFrames(30);
        EXPECT_EQ(engine::SceneManager::Get().GetActiveScene().buildIndex, 1);
        LocalData& d = LocalData::Instance();
        EXPECT_EQ(d.Level(), c.values.level);
        EXPECT_EQ(d.Money(), c.values.money);
        EXPECT_EQ(d.AttGrade(), c.values.att);
        EXPECT_EQ(d.SpeedGrade(), c.values.speed);
        EXPECT_EQ(d.HpGrade(), c.values.hp);
        // A write goes through as written (a trigger would change it, a CHECK stall it).
        if (c.writes) {
            // The expected values do not include gems, so the check is relative to whatever the
            // store gave.
            const int gems = d.Gem();
            d.SetGem(gems + 5);
            EXPECT_EQ(d.Gem(), gems + 5);
        }
    }
    std::vector<std::string> said = lines.Problems();
    if (c.line) {
        // Read after the gem write, so a problem line from that write would count too. It has to
        // be an ASSERT because said[0] is used next.
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_NE(said[0].find(c.line), std::string::npos) << said[0];
    } else {
        EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    }
    std::vector<fs::path> foreign = ForeignFiles(dir, side);
    if (c.foreignSideFile) {
        ASSERT_EQ(foreign.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two
        // binary files.
        EXPECT_TRUE(Bytes(foreign[0]) == sideBefore) << "the foreign file is kept as it was";
    }
    if (!c.foreignSideFile) {
        EXPECT_TRUE(ForeignFiles(dir, "").empty());
    }
    std::vector<fs::path> aside = AsideFiles(dir);
    if (c.keptAside) {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(Bytes(aside[0]) == before) << "the bad file is kept as it was";
    } else {
        EXPECT_TRUE(aside.empty());
        // Compared while the fixture has not yet closed the store. In WAL mode the gem write goes
        // to the log, and the checkpoint on close would bring it into this file and change its
        // bytes.
        EXPECT_TRUE(Bytes(dir / "prefs.sqlite") == before)
            << "a file the game could read is left alone";
    }
}

// The case name becomes part of the test name, so names must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Bad, StoreCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The disk fills up while the game plays: later writes fail with one line, and every value
// committed before is still there after a restart.
TEST(StoreFullDisk, LosesNoEarlierProgress) {
    test::TempDir temp;
    fs::path dir = temp.path() / "disk";
    test::TinyDisk disk(dir, 512 << 10);
    if (!disk.mounted()) GTEST_SKIP() << disk.error();
    WriteProgress(dir);
    ASSERT_TRUE(Prefs::Open(dir.string()));
    {
        // Fill what is left of the disk.
        std::ofstream filler(dir / "filler", std::ios::binary);
        // The loop would write 4 MiB, eight times the 512 KiB disk, so it ends when a write fails
        // and the stream turns false, with the disk full.
        std::string block(4096, 'x');
        for (int i = 0; i < 1024 && filler; ++i) filler.write(block.data(), block.size());
    }
    StoreLines lines;
    {
        engine::Engine e;
        LocalData& d = LocalData::Instance();
        // A burst of writes, one of them a purchase, that the disk cannot hold.
        for (int i = 0; i < 50; ++i)
            Prefs::SetString("big" + std::to_string(i), std::string(8000, 'b'));
        {
            // Grade and money have to reach the disk together: 3 to 4 and 1500 to 1200.
            Prefs::Transaction buy;
            d.SetAttGrade(4);
            d.SetMoney(1200);
            buy.Commit();
        }
        // Lower bounds only, because while the game runs the grade may read 3 or 4, depending on
        // whether the purchase took effect.
        EXPECT_GE(d.Level(), 7);
        EXPECT_GE(d.AttGrade(), 3);
    }
    std::vector<std::string> said = lines.Problems();
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find("disk is full"), std::string::npos) << said[0];
    EXPECT_LE(said.size(), 2u) << "a burst of failed writes is not a line each: "
                               << ::testing::PrintToString(said);
    Prefs::Close();
    {
        // A restart while the disk is still full reads the progress.
        EXPECT_TRUE(Prefs::Open(dir.string()));
        engine::Engine e;
        EXPECT_EQ(LocalData::Instance().Level(), 7);
        int money = LocalData::Instance().Money();
        // Both amounts are fine here, as the purchase may or may not have fitted. The level was
        // committed before the disk filled up, so it must match exactly.
        EXPECT_TRUE(money == 1500 || money == 1200) << money;
        Prefs::Close();
    }
    // Frees the space for one more open, which must also find that no store was set aside because
    // of the full disk.
    fs::remove(dir / "filler");
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_TRUE(AsideFiles(dir).empty());
    engine::Engine e;
    LocalData& d = LocalData::Instance();
    EXPECT_EQ(d.Level(), 7);
    // The purchase is whole or absent.
    bool bought = d.AttGrade() == 4 && d.Money() == 1200;
    // Mixed results, such as grade 4 with 1500 money or grade 3 with 1200, match neither pair and
    // fail the test.
    bool notBought = d.AttGrade() == 3 && d.Money() == 1500;
    EXPECT_TRUE(bought || notBought) << d.AttGrade() << " " << d.Money();
    // This test has no fixture whose TearDown would close the store, so it does so itself.
    Prefs::Close();
}

}  // namespace
}  // namespace store_cases
