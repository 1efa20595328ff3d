/*
 * Exercises the SQLite-backed key/value store through its static interface, checking results both
 * with its own getters and with a second, read-only connection that sees only what is committed.
 * Fixture tests get a store opened in a temporary folder and closed afterwards; the plain tests
 * open and close it themselves, because they prepare damaged files or need it shut. The store is
 * one process-wide state, so a test that leaves it open would affect the next one. The cases run
 * from round trips and transactions through kind conversion and text handling to corrupt files, a
 * closed store and the choice of data folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Fixture members are destroyed after TearDown, so the store is closed before the destructor of
// dir runs.
class PrefsTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    void SetUp() override { ASSERT_TRUE(Prefs::Open(dir.str())); }
    void TearDown() override { Prefs::Close(); }
    // Closing and opening again forces later reads to come from disk rather than from state held
    // by the open store. A failed ASSERT here returns only from Reopen, not from the test that
    // called it.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir.str()));
    }
};

// Reads one column of one row through a second, independent connection: what another process
// (or the next run) would see on disk.
std::string RawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // SQLite owns this text and frees it when the statement is finalized, so it is copied
            // into out first.
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out = t ? t : "<null>";
        }
        // Finalizing comes before closing, since sqlite3_close refuses a connection that still has
        // statements. A null statement, left by a failed prepare, is accepted here.
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because SQLite normally hands back a handle even then.
    sqlite3_close(db);
    return out;
}

// Lists the damaged stores that were set aside. Their -wal and -shm companions are left out, so
// one incident counts as one file.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

TEST_F(PrefsTest, RoundTripThroughReopenedStore) {
    Prefs::SetInt("Level", 7);
    Prefs::SetInt("Money", -1500);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("SkinId", "3");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 7);
    EXPECT_EQ(Prefs::GetInt("Money", 1000), -1500);
    // 0.25 is exact in binary, so plain equality holds after the trip through the database.
    EXPECT_EQ(Prefs::GetFloat("Volume", 1.f), 0.25f);
    EXPECT_EQ(Prefs::GetString("SkinId", "1"), "3");
    EXPECT_TRUE(Prefs::HasKey("Level"));
    EXPECT_FALSE(Prefs::HasKey("Gem"));
    EXPECT_EQ(Prefs::GetInt("Gem"), 0);
    // Money2 differs from a stored key by one character and must still get the default: keys match
    // whole.
    EXPECT_EQ(Prefs::GetInt("Money2", 1000), 1000);
    EXPECT_EQ(Prefs::GetString("PowerTimerCut", "0"), "0");
    EXPECT_EQ(Prefs::StorePath(), dir.file().string());
}

// The second set changes the existing row, kind included. A count of 1 shows that no second row
// for k was added.
TEST_F(PrefsTest, OverwriteChangesKindAndValue) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "text");
    EXPECT_EQ(Prefs::GetString("k"), "text");
    EXPECT_EQ(RawQuery(dir.file(), "SELECT kind FROM prefs WHERE key = 'k'"), "string");
    EXPECT_EQ(RawQuery(dir.file(), "SELECT count(*) FROM prefs"), "1");
}

TEST_F(PrefsTest, TableIsInspectableWithKinds) {
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "x");
    EXPECT_EQ(RawQuery(dir.file(), "SELECT kind || ':' || value FROM prefs WHERE key = 'i'"),
              "int:5");
    EXPECT_EQ(RawQuery(dir.file(), "SELECT kind || ':' || value FROM prefs WHERE key = 'f'"),
              "float:1.5");
    EXPECT_EQ(RawQuery(dir.file(), "SELECT kind || ':' || value FROM prefs WHERE key = 's'"),
              "string:x");
    // WAL mode is recorded in the database file itself, which is why a separate connection can
    // report it.
    EXPECT_EQ(RawQuery(dir.file(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsTest, EverySetIsCommittedAtOnce) {
    Prefs::SetInt("Money", 1500);
    // Visible to an independent connection while the store is still open, without Save.
    EXPECT_EQ(RawQuery(dir.file(), "SELECT value FROM prefs WHERE key = 'Money'"), "1500");
}

TEST_F(PrefsTest, CloseWithoutSaveKeepsValue) {
    Prefs::SetInt("Money", 1500);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Money", 1000), 1500);
}

// The child commits two values, opens a transaction and is killed inside it. The parent then opens
// the same files and must find the state from just before that transaction.
TEST_F(PrefsTest, KilledProcessKeepsEverySetButNotAnOpenTransaction) {
    Prefs::SetInt("Money", 100);
    Prefs::Close();  // the child gets its own connection
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit skips the test framework's cleanup in the forked child. Codes 3 (open failed) and
        // 4 (kill did not end it) show up in the parent's failure message.
        if (!Prefs::Open(dir.str())) _exit(3);
        Prefs::SetInt("Money", 1500);
        Prefs::SetString("Name", "剣");
        Prefs::Transaction tx;
        Prefs::SetInt("Money", 0);  // never committed
        Prefs::SetInt("Gem", 99);
        // SIGKILL can't be caught, so neither the transaction's destructor nor Close runs. The
        // uncommitted sets must be discarded by the next Open's recovery alone.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(Prefs::Open(dir.str()));
    // 1500 is the last committed value: 100 would mean a lost set, 0 a leaked transaction.
    EXPECT_EQ(Prefs::GetInt("Money", 1000), 1500);
    EXPECT_EQ(Prefs::GetString("Name"), "剣");
    EXPECT_FALSE(Prefs::HasKey("Gem"));
    // Files left behind by a killed process are normal and must not be taken for corruption.
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST_F(PrefsTest, TransactionCommitWritesAllTogether) {
    Prefs::SetInt("Money", 1000);
    {
        Prefs::Transaction tx;
        EXPECT_TRUE(tx.active());
        Prefs::SetInt("AttGrade", 2);
        Prefs::SetInt("Money", 800);
        // Readable inside the scope, not yet on disk for anyone else.
        EXPECT_EQ(Prefs::GetInt("Money"), 800);
        // The second connection still reads the last committed value, 1000, while the store's own
        // connection already sees 800.
        EXPECT_EQ(RawQuery(dir.file(), "SELECT value FROM prefs WHERE key = 'Money'"), "1000");
        EXPECT_TRUE(tx.Commit());
        EXPECT_FALSE(tx.active());
        // A transaction can be committed once; afterwards it is inactive and a further Commit
        // reports false.
        EXPECT_FALSE(tx.Commit());
    }
    EXPECT_EQ(RawQuery(dir.file(), "SELECT value FROM prefs WHERE key = 'Money'"), "800");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("AttGrade", 1), 2);
    EXPECT_EQ(Prefs::GetInt("Money"), 800);
}

TEST_F(PrefsTest, TransactionWithoutCommitRollsBack) {
    Prefs::SetInt("Money", 1000);
    {
        Prefs::Transaction tx;
        Prefs::SetInt("AttGrade", 2);
        Prefs::SetInt("Money", 800);
        // Deletes are undone as well: Money goes from 1000 to 800 to absent, and is back at 1000
        // after the scope.
        Prefs::DeleteKey("Money");
    }
    EXPECT_EQ(Prefs::GetInt("Money"), 1000);
    EXPECT_FALSE(Prefs::HasKey("AttGrade"));
    // Later sets commit on their own again.
    Prefs::SetInt("Gem", 5);
    EXPECT_EQ(RawQuery(dir.file(), "SELECT value FROM prefs WHERE key = 'Gem'"), "5");
}

TEST_F(PrefsTest, NestedTransactions) {
    {
        Prefs::Transaction outer;
        Prefs::SetInt("a", 1);
        {
            Prefs::Transaction inner;
            Prefs::SetInt("b", 2);
            EXPECT_TRUE(inner.Commit());  // kept for the outer scope, not written yet
        }
        // The inner commit only hands b to the outer scope, so others still see no rows at all.
        EXPECT_EQ(RawQuery(dir.file(), "SELECT count(*) FROM prefs"), "0");
        {
            Prefs::Transaction dropped;
            Prefs::SetInt("c", 3);
        }  // undoes only its own set
        EXPECT_TRUE(Prefs::HasKey("b"));
        EXPECT_FALSE(Prefs::HasKey("c"));
        EXPECT_TRUE(outer.Commit());
    }
    // Two rows, a and b. The dropped inner scope took c with it but left b alone.
    EXPECT_EQ(RawQuery(dir.file(), "SELECT count(*) FROM prefs"), "2");
    {
        Prefs::Transaction outer;
        Prefs::SetInt("d", 4);
        {
            Prefs::Transaction inner;
            Prefs::SetInt("e", 5);
            // The refusal leaves the outer transaction open, and so the inner one can still
            // commit.
            EXPECT_FALSE(outer.Commit());  // inner still open: refused
            EXPECT_TRUE(inner.Commit());
        }
    }  // the outer scope ends without commit: the inner's sets go too
    EXPECT_FALSE(Prefs::HasKey("d"));
    EXPECT_FALSE(Prefs::HasKey("e"));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// The transaction is held by pointer so that it can outlive Close and be destroyed at a chosen
// moment.
TEST_F(PrefsTest, CloseInsideTransactionUndoesIt) {
    auto tx = std::make_unique<Prefs::Transaction>();
    Prefs::SetInt("x", 1);
    Prefs::Close();
    EXPECT_FALSE(tx->active());
    EXPECT_FALSE(tx->Commit());
    // Destroyed while the store is closed and before it is opened again, so the destructor is
    // exercised with no connection behind it.
    tx.reset();
    ASSERT_TRUE(Prefs::Open(dir.str()));
    EXPECT_FALSE(Prefs::HasKey("x"));
}

TEST_F(PrefsTest, SaveCheckpointsTheLog) {
    for (int i = 0; i < 50; ++i) Prefs::SetInt("k" + std::to_string(i), i);
    // SQLite names the write-ahead log after the database file with -wal appended.
    fs::path wal = dir.file().string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    EXPECT_TRUE(Prefs::Save());
    // A size of zero means the log was moved into the main file and truncated, not just copied.
    EXPECT_EQ(fs::file_size(wal), 0u);
    {
        Prefs::Transaction tx;
        Prefs::SetInt("late", 1);
        EXPECT_TRUE(Prefs::Save());  // deferred to the commit
        EXPECT_TRUE(tx.Commit());
    }
    // Save returned true inside the transaction without being able to checkpoint, so the empty log
    // here shows that the commit did it.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(Prefs::GetInt("late"), 1);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "2");
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    Prefs::DeleteKey("never");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    // Reopening shows that the deletion reached the disk.
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

// One stored value and what each getter must make of it. stored selects which of i, f and s is
// written; the other two are ignored.
struct KindCase {
    const char* what;
    enum { Int, Float, String } stored;
    int i;
    float f;
    const char* s;
    int asInt;             // GetInt with default -1
    float asFloat;         // GetFloat with default -1
    const char* asString;  // GetString with default "def"
};

// Floats lose their fraction when read as int: 3.75 gives 3 and -2.5 gives -2. Numbers too wide
// for an int stop at its limits, so 99999999999 gives INT_MAX. Text counts as a number only as a
// whole: "12abc" yields the default -1, not 12.
const KindCase kKindCases[] = {
    {"int", KindCase::Int, 42, 0, "", 42, 42.f, "42"},
    {"negative int", KindCase::Int, -7, 0, "", -7, -7.f, "-7"},
    {"float", KindCase::Float, 0, 3.75f, "", 3, 3.75f, "3.75"},
    {"negative float truncates toward zero", KindCase::Float, 0, -2.5f, "", -2, -2.5f, "-2.5"},
    {"float 0.1 prints short", KindCase::Float, 0, 0.1f, "", 0, 0.1f, "0.1"},
    {"huge float reads as the largest int", KindCase::Float, 0, 1e20f, "", INT_MAX, 1e20f, "1e+20"},
    {"integer text", KindCase::String, 0, 0, "1500", 1500, 1500.f, "1500"},
    {"decimal text", KindCase::String, 0, 0, "3.9", 3, 3.9f, "3.9"},
    {"word", KindCase::String, 0, 0, "abc", -1, -1.f, "abc"},
    {"number then junk", KindCase::String, 0, 0, "12abc", -1, -1.f, "12abc"},
    {"empty text", KindCase::String, 0, 0, "", -1, -1.f, ""},
    {"wide integer text", KindCase::String, 0, 0, "99999999999", INT_MAX, 99999999999.f,
     "99999999999"},
    {"wide negative text", KindCase::String, 0, 0, "-99999999999", INT_MIN, -99999999999.f,
     "-99999999999"},
};

// All cases reuse the key k, so each one also replaces a value that may be of another kind. The
// what text names the failing case.
TEST_F(PrefsTest, ReadingAnotherKindConvertsOrDefaults) {
    for (const auto& c : kKindCases) {
        switch (c.stored) {
            case KindCase::Int:
                Prefs::SetInt("k", c.i);
                break;
            case KindCase::Float:
                Prefs::SetFloat("k", c.f);
                break;
            case KindCase::String:
                Prefs::SetString("k", c.s);
                break;
        }
        EXPECT_EQ(Prefs::GetInt("k", -1), c.asInt) << c.what;
        // Allows a few units in the last place, since some of these floats are parsed from text.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("k", -1.f), c.asFloat) << c.what;
        EXPECT_EQ(Prefs::GetString("k", "def"), c.asString) << c.what;
    }
}

// Rows are written behind the store's back with values its setters would not produce. The table
// already exists because SetUp opened the store once.
TEST_F(PrefsTest, TamperedValuesFallBackToDefaults) {
    Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('big', 'int', 9999999999);"
                           "INSERT INTO prefs VALUES('null', 'int', NULL);"
                           "INSERT INTO prefs VALUES('blob', 'string', x'00ff');"
                           "INSERT INTO prefs VALUES('odd', 'weird', 12);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(Prefs::Open(dir.str()));
    // Counted after Open, so only problems raised by the reads below are measured.
    int problems = engine::Log::ProblemCount();
    EXPECT_EQ(Prefs::GetInt("big", 1000), INT_MAX);  // a wide number is large, not missing
    EXPECT_EQ(Prefs::GetInt("big", 1000), INT_MAX);  // warned once per key
    EXPECT_EQ(Prefs::GetInt("null", 5), 5);
    EXPECT_EQ(Prefs::GetString("blob", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("odd", 0), 12);  // the value's own type decides
    // The minimum of three matches the three bad values read: big, null and blob. The second read
    // of big is not expected to add one.
    EXPECT_GE(engine::Log::ProblemCount(), problems + 3);
}

// SQLite turns a bound NaN into NULL, so writing it would destroy the good value. The set is
// ignored and 2 remains.
TEST_F(PrefsTest, NanFloatIsDropped) {
    Prefs::SetFloat("f", 2.f);
    Prefs::SetFloat("f", NAN);
    EXPECT_EQ(Prefs::GetFloat("f"), 2.f);
}

// Each string is stored once as a value and once as a key. Comparison is byte for byte, so the
// decomposed and the precomposed accent must both come back without being normalized.
TEST_F(PrefsTest, UnicodeRoundTrip) {
    const std::string values[] = {
        "剣の道",                     // CJK
        "레벨 업",                    // Hangul
        "⚔️🛡️🔥",          // emoji with variation selectors
        "👩‍👩‍👧‍👦",  // joined emoji sequence
        "e\xcc\x81 vs \xc3\xa9",      // combining accent and precomposed
        "Ωμέγα ǅ ß ﬁ",
        std::string("tab\tnew\nline"),
    };
    int n = 0;
    for (const auto& v : values) {
        Prefs::SetString("v" + std::to_string(n), v);
        Prefs::SetString(v, "key " + std::to_string(n));  // as a key too
        ++n;
    }
    Reopen();
    n = 0;
    for (const auto& v : values) {
        EXPECT_EQ(Prefs::GetString("v" + std::to_string(n)), v);
        EXPECT_EQ(Prefs::GetString(v), "key " + std::to_string(n));
        ++n;
    }
    // SQLite's length counts characters, not bytes: the first string is 9 bytes of UTF-8 but 3
    // characters, which shows it was stored as proper text.
    EXPECT_EQ(RawQuery(dir.file(), "SELECT length(value) FROM prefs WHERE key = 'v0'"), "3");
}

// Pasted into a statement, this key would close the quoted literal and drop the table. Bound as a
// parameter it is just an odd name, and deleting it leaves the row for safe in place.
TEST_F(PrefsTest, KeysAreDataNotSql) {
    const std::string evil = "x'); DROP TABLE prefs; --";
    Prefs::SetInt(evil, 1);
    Prefs::SetInt("safe", 2);
    EXPECT_EQ(Prefs::GetInt(evil), 1);
    EXPECT_TRUE(Prefs::HasKey(evil));
    Prefs::DeleteKey(evil);
    EXPECT_EQ(Prefs::GetInt("safe"), 2);
    Prefs::SetInt("", 3);  // the empty key is a key like any other
    EXPECT_EQ(Prefs::GetInt("", 0), 3);
}

TEST(PrefsCorrupt, GarbageFileIsMovedAsideAndReplaced) {
    test::TempDir dir;
    std::string garbage;
    // A fixed pattern (7, 138, 13, ...) rather than random bytes, so every run damages the store
    // alike and the kept copy can be compared exactly.
    for (int i = 0; i < 8192; ++i) garbage.push_back(char((i * 131 + 7) & 0xff));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Open reads the file.
    std::ofstream(dir.file(), std::ios::binary) << garbage;
    int problems = engine::Log::ProblemCount();
    ASSERT_TRUE(Prefs::Open(dir.str()));
    EXPECT_GT(engine::Log::ProblemCount(), problems);
    auto aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration; the empty
    // braces are the end-of-stream iterator.
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, garbage);  // nothing lost: the bytes are kept as they were
    // The replacement is a working, empty store.
    EXPECT_FALSE(Prefs::HasKey("Level"));
    Prefs::SetInt("Level", 2);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir.str()));
    EXPECT_EQ(Prefs::GetInt("Level", 1), 2);
    // Still one: opening the healthy replacement must not set anything aside.
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
    Prefs::Close();
}

TEST(PrefsCorrupt, DamagedPagesAreMovedAside) {
    test::TempDir dir;
    ASSERT_TRUE(Prefs::Open(dir.str()));
    // 400 values of 200 characters are about 80,000 bytes, enough to spread the table over many
    // pages.
    for (int i = 0; i < 400; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    Prefs::Close();
    auto size = fs::file_size(dir.file());
    ASSERT_GT(size, 8192u);
    {
        // Keep the header page, scribble over everything after it.
        std::fstream f(dir.file(), std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both input and output keeps the existing content. Starting at byte 4096
        // leaves the file header valid, so the damage can't be found from the header alone.
        f.seekp(4096);
        for (uintmax_t i = 4096; i < size; ++i) f.put(char(0xA5 ^ (i & 0x3f)));
    }
    ASSERT_TRUE(Prefs::Open(dir.str()));
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
    // key1 was written before the damage; its absence shows that Open started an empty store.
    EXPECT_FALSE(Prefs::HasKey("key1"));
    Prefs::SetInt("ok", 1);
    EXPECT_EQ(Prefs::GetInt("ok"), 1);
    Prefs::Close();
}

// This file is a sound SQLite database, but its prefs table has the columns name and data instead
// of key, kind and value. Open must check the layout, not only the integrity.
TEST(PrefsCorrupt, ForeignSchemaIsMovedAside) {
    test::TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES(1, 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(Prefs::Open(dir.str()));
    EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);
    Prefs::SetInt("Level", 3);
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    Prefs::Close();
}

TEST(PrefsCorrupt, RepeatedCorruptionKeepsEveryAsideFile) {
    test::TempDir dir;
    for (int round = 0; round < 3; ++round) {
        // trunc replaces the working store left by the previous round. The round number makes each
        // file's content different.
        std::ofstream(dir.file(), std::ios::binary | std::ios::trunc)
            << "not a database at all " << round << std::string(600, 'z');
        ASSERT_TRUE(Prefs::Open(dir.str()));
        Prefs::Close();
    }
    // Three rounds in quick succession must give three distinct names; a clash would overwrite an
    // earlier copy.
    EXPECT_EQ(AsideFiles(dir.path()).size(), 3u);
}

TEST(PrefsClosed, ReadsDefaultAndWritesAreDroppedBeforeOpen) {
    // Closing is allowed when nothing is open, and it makes this test independent of those run
    // before it.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    int problems = engine::Log::ProblemCount();
    Prefs::SetInt("Money", 5);
    Prefs::SetString("s", "x");
    Prefs::DeleteAll();
    EXPECT_GT(engine::Log::ProblemCount(), problems);
    EXPECT_EQ(Prefs::GetInt("Money", 1000), 1000);
    EXPECT_EQ(Prefs::GetString("s", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_FALSE(Prefs::Save());
    // With no store, a transaction can still be constructed and destroyed; it is simply never
    // active.
    Prefs::Transaction tx;
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(tx.Commit());
    EXPECT_EQ(Prefs::StorePath(), "");
}

TEST(PrefsClosed, UnusableDataDirLeavesStoreClosed) {
    test::TempDir dir;
    fs::path blocker = dir.path() / "file";
    std::ofstream(blocker) << "a file where the data dir should be";
    // A folder can't be created beneath a regular file, even by root, so this fails whatever the
    // user's rights.
    EXPECT_FALSE(Prefs::Open((blocker / "sub").string()));
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("Level", 3);
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
    // A later Open of a good dir works.
    ASSERT_TRUE(Prefs::Open(dir.str()));
    Prefs::Close();
}

TEST(PrefsDataDir, DefaultFollowsXdgThenHome) {
    // The values are copied into strings because setenv may invalidate the pointers getenv
    // returned.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    // The checks here are EXPECT, not ASSERT, so a failure still reaches the lines that restore
    // the environment.
    EXPECT_EQ(Prefs::DefaultDataDir(), "/tmp/xdg-data/linesword");
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // ignored: not absolute
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/linesword");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/linesword");
    // XDG_DATA_HOME is unset at this point, so it is put back only if it existed before. An empty
    // string alone couldn't tell unset from set but empty.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
