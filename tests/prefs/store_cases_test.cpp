// Bad stores the player's device can hand the game: each one still boots the game, says what
// was wrong in one log line, reads safe values and keeps whatever file it could not use.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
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
    StoreLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        sink_->set_pattern("%l|%v");
        engine::Log::Logger().sinks().push_back(sink_);
    }
    ~StoreLines() { std::erase(engine::Log::Logger().sinks(), sink_); }
    std::vector<std::string> Problems() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string l; std::getline(in, l);) {
            bool store = l.find("|prefs:") != std::string::npos &&
                         (l.rfind("warning|", 0) == 0 || l.rfind("error|", 0) == 0);
            if (store || l.find("|player data:") != std::string::npos) lines.push_back(l);
        }
        return lines;
    }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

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

std::string Bytes(const fs::path& file) {
    if (!fs::is_regular_file(file)) return fs::is_directory(file) ? "<folder>" : "<none>";
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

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
constexpr Values kDefaults{1, 1000, 1, 1, 1};
constexpr Values kProgress{7, 1500, 3, 1, 1};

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
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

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
         fs::resize_file(dir / "prefs.sqlite", 8192);  // whole pages, the rest gone
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"RandomBytes",
     [](const fs::path& dir, test::TinyDisk*) {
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
         Sql(dir / "prefs.sqlite",
             "CREATE TABLE prefs(name, data); INSERT INTO prefs VALUES(1, 2);");
         return std::string();
     },
     0, true, "moved aside", true, kDefaults},
    {"FolderInItsPlace",
     [](const fs::path& dir, test::TinyDisk*) {
         fs::create_directories(dir / "prefs.sqlite" / "inside");
         return std::string();
     },
     0, true, "(not a file); moved aside", true, kDefaults},
    {"ReadOnlyEmptyDataDir",
     [](const fs::path&, test::TinyDisk* disk) {
         return disk->SetReadOnly(true) ? std::string() : "cannot remount read-only";
     },
     64 << 10, false, "cannot open or create", false, kDefaults},
    {"ReadOnlyDataDirWithProgress",
     [](const fs::path& dir, test::TinyDisk* disk) {
         WriteProgress(dir);
         return disk->SetReadOnly(true) ? std::string() : "cannot remount read-only";
     },
     512 << 10, true, "its values are read, changes will not be kept", false, kProgress},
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
};

class StoreCases : public ::testing::TestWithParam<StoreCase> {
  protected:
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
    if (HasFatalFailure()) return;
    if (!skip.empty()) GTEST_SKIP() << skip;
    std::string before = Bytes(dir / "prefs.sqlite");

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
        e.RunFrames(30);
        EXPECT_EQ(engine::SceneManager::Get().GetActiveScene().buildIndex, 1);
        LocalData& d = LocalData::Instance();
        EXPECT_EQ(d.Level(), c.values.level);
        EXPECT_EQ(d.Money(), c.values.money);
        EXPECT_EQ(d.AttGrade(), c.values.att);
        EXPECT_EQ(d.SpeedGrade(), c.values.speed);
        EXPECT_EQ(d.HpGrade(), c.values.hp);
    }
    std::vector<std::string> said = lines.Problems();
    if (c.line) {
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_NE(said[0].find(c.line), std::string::npos) << said[0];
    } else {
        EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    }
    std::vector<fs::path> aside = AsideFiles(dir);
    if (c.keptAside) {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(Bytes(aside[0]) == before) << "the bad file is kept as it was";
    } else {
        EXPECT_TRUE(aside.empty());
        EXPECT_TRUE(Bytes(dir / "prefs.sqlite") == before)
            << "a file the game could read is left alone";
    }
}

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
            Prefs::Transaction buy;
            d.SetAttGrade(4);
            d.SetMoney(1200);
            buy.Commit();
        }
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
        EXPECT_TRUE(money == 1500 || money == 1200) << money;
        Prefs::Close();
    }
    fs::remove(dir / "filler");
    ASSERT_TRUE(Prefs::Open(dir.string()));
    EXPECT_TRUE(AsideFiles(dir).empty());
    engine::Engine e;
    LocalData& d = LocalData::Instance();
    EXPECT_EQ(d.Level(), 7);
    // The purchase is whole or absent.
    bool bought = d.AttGrade() == 4 && d.Money() == 1200;
    bool notBought = d.AttGrade() == 3 && d.Money() == 1500;
    EXPECT_TRUE(bought || notBought) << d.AttGrade() << " " << d.Money();
    Prefs::Close();
}

}  // namespace
}  // namespace store_cases
