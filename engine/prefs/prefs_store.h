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
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    int64_t i = 0;
    double f = 0;
    std::string s;
};

class PrefsStore {
  public:
    // Opens <dir>/prefs.sqlite. A file that is corrupt, not a database, of another schema or
    // otherwise unopenable is moved aside and replaced by a fresh store; null when even the
    // fresh one fails, or when another process holds the file locked (left untouched).
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // nullopt when the key is missing, holds NULL or a blob, or the read failed (logged).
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
    enum class Failure { None, Busy, Broken };
    Failure Init(const std::filesystem::path& file);
    bool Exec(const char* sql, const char* what);
    bool StepDone(sqlite3_stmt* st, const char* what, std::string_view key);
    void Finalize();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
