#pragma once
// The SQLite side of the preference store: one connection, its prepared statements, opening
// with recovery (a corrupt file is moved aside and replaced) and savepoints. Used by Prefs only.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A value as stored: the SQLite type of the value column decides which member holds it.
struct StoredValue {
    enum class Type { Int, Float, String, Unusable };  // Unusable: a blob or NULL
    Type type = Type::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
};

class PrefsStore {
  public:
    // Opens <dir>/prefs.sqlite. A file that is corrupt, not a database, or a database that is
    // not ours (another schema, or other tables and no prefs table) is moved aside and replaced
    // by a fresh store. Null when even the fresh one fails, or when the file cannot be reached
    // at all (locked by another process, a read-only or full disk, no permission): a file that
    // may be fine is left untouched. A store that opens read-only serves its values; its
    // writes fail (logged). Each outcome other than a plain open is one log line.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    // nullopt when the key is missing or the read failed (logged).
    std::optional<StoredValue> Read(std::string_view key);
    bool Write(std::string_view key, const StoredValue& v);
    bool Has(std::string_view key);
    bool Delete(std::string_view key);
    bool DeleteAll();

    // Savepoint `level` (1 = outermost, which opens the transaction).
    bool Begin(int level);
    bool Release(int level);     // level 1 commits
    bool RollbackTo(int level);  // undoes level and everything nested in it
    bool RollbackAll();
    bool Checkpoint();

  private:
    PrefsStore() = default;
    // Busy and Unreachable leave the file alone; Broken moves it aside. `reason_` says why.
    enum class Failure { None, Busy, Unreachable, Broken };
    // `frozen`: read only, the file taken as unchanging (a read-only disk).
    Failure Init(const std::filesystem::path& file, bool frozen);
    static Failure FailureOf(int sqliteCode);
    Failure CheckSchema(bool* hasTable);
    // The rows still readable in a store moved aside, written into this fresh one.
    struct CarriedOver {
        int rows = 0;     // readable rows of keys with a usable value
        int keys = 0;     // distinct keys kept
        int skipped = 0;  // rows of another key type, or a blob or NULL value
        bool complete = true;
    };
    CarriedOver CarryOver(const std::filesystem::path& from);
    bool Exec(const char* sql, const char* what);
    bool StepDone(sqlite3_stmt* st, const char* what, std::string_view key);
    void Finalize();

    std::filesystem::path path_;
    std::string reason_;     // of the last failed Init
    bool keepRows_ = false;  // the last Init found a prefs table whose rows can be carried over
    bool readOnly_ = false;
    int failedWrites_ = 0;  // in a row: a full or read-only disk fails every write
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
