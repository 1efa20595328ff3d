#include "engine/prefs/prefs_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite";

// The value column has no declared type, so SQLite keeps each value's own type (integer, real,
// text) exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)";

// WAL with synchronous=NORMAL: a commit is complete once it is in the log, so a killed process
// (the common way a phone game ends) loses nothing that was set. Only a power loss or OS crash
// can drop the last commits since the log was synced; the file is never corrupted by that.
// FULL would add an fsync to every Set on the main thread (milliseconds on phone flash) to
// cover that rarer case; Save() checkpoints, which syncs, for the moments that matter.
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";

// Tables other than SQLite's own, whether one is prefs, and how many of our columns it has.
constexpr const char* kOurTables =
    "SELECT count(*), coalesce(sum(name = 'prefs'), 0), "
    "(SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'kind', 'value')) "
    "FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// A URI that opens `file` as immutable: SQLite reads it without the -shm and -wal files it
// could not create on a read-only disk.
std::string FrozenUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f)
            uri += fmt::format("%{:02X}", c);
        else
            uri += char(c);
    }
    return uri + "?immutable=1";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Moves the store and its -wal / -shm companions to <file>.corrupt-<stamp>[-n]; the log must go
// with it, or SQLite would replay it into the fresh store.
bool MoveAside(const fs::path& file, std::string* asideOut) {
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, aside, ec);
        if (ec) {
            Log::Error("prefs: cannot move {} aside to {}: {}", file.string(), aside, ec.message());
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        fs::rename(companion, aside + suffix, ec);
        if (!ec) continue;
        fs::remove(companion, ec);
        if (ec) {
            Log::Error("prefs: cannot move or remove {}: {}", companion.string(), ec.message());
            return false;
        }
    }
    *asideOut = aside;
    return true;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error("prefs: cannot create data dir {}: {}; preferences will not be kept",
                   dir.string(), ec.message());
        return nullptr;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->path_ = dir / kFileName;
    const fs::path& file = store->path_;

    Failure f = Failure::Broken;
    std::error_code typeEc;
    if (Exists(file) && !fs::is_regular_file(file, typeEc))
        store->reason_ = "not a file";  // a folder in its place: moved aside like garbage
    else
        f = store->Init(file, false);
    if (f == Failure::None) {
        if (store->readOnly_)
            Log::Warn("prefs: {} is read-only: stored values are read, changes will not be kept",
                      file.string());
        return store;
    }
    store->Finalize();
    if (f == Failure::Busy) {
        Log::Error("prefs: {} is locked by another process ({}); preferences will not be kept",
                   file.string(), store->reason_);
        return nullptr;
    }
    if (f == Failure::Unreachable && Exists(file)) {
        // A read-only disk: the player's progress can still be read.
        std::string why = store->reason_;
        if (store->Init(file, true) == Failure::None) {
            Log::Warn(
                "prefs: {} cannot be written ({}): its values are read, changes will not "
                "be kept",
                file.string(), why);
            return store;
        }
        store->Finalize();
        store->reason_ = why;
    }
    if (f == Failure::Unreachable) {
        // A read-only or full disk, or no permission: the file may be fine, so it stays.
        Log::Error("prefs: cannot open or create {} ({}); preferences will not be kept",
                   file.string(), store->reason_);
        return nullptr;
    }
    std::string why = store->reason_;
    std::string aside;
    if (!MoveAside(file, &aside)) {
        Log::Error(
            "prefs: {} is unusable ({}) and could not be moved aside; preferences will not "
            "be kept",
            file.string(), why);
        return nullptr;
    }
    f = store->Init(file, false);
    if (f != Failure::None) {
        store->Finalize();
        Log::Error(
            "prefs: {} was unusable ({}); moved aside to {}, but a fresh store cannot be "
            "created ({}); preferences will not be kept",
            file.string(), why, aside, store->reason_);
        return nullptr;
    }
    Log::Error(
        "prefs: {} was unreadable or corrupt ({}); moved aside to {} and replaced by an "
        "empty store",
        file.string(), why, aside);
    return store;
}

PrefsStore::~PrefsStore() {
    Finalize();
}

void PrefsStore::Finalize() {
    for (sqlite3_stmt** st : {&read_, &write_, &has_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefsStore::Failure PrefsStore::Init(const fs::path& file, bool frozen) {
    readOnly_ = frozen;
    auto fail = [&](int rc, const char* what) {
        reason_ = fmt::format("{} failed: {} ({})", what,
                              db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc);
        switch (rc & 0xff) {
            // A lock held by someone else or no memory is not the file's fault.
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_NOMEM:
                return Failure::Busy;
            // Nor is a disk that is read-only, full or failing, or a permission: the file
            // itself may be fine, and moving it aside would hide the player's progress.
            case SQLITE_CANTOPEN:
            case SQLITE_READONLY:
            case SQLITE_PERM:
            case SQLITE_AUTH:
            case SQLITE_IOERR:
            case SQLITE_FULL:
                return Failure::Unreachable;
            default:
                // A frozen file is only read when the normal open failed: never moved aside.
                return frozen ? Failure::Unreachable : Failure::Broken;
        }
    };

    int rc = frozen ? sqlite3_open_v2(FrozenUri(file).c_str(), &db_,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                    : sqlite3_open_v2(file.c_str(), &db_,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(db_, 1000);

    // The first statements read the header, so garbage shows up here. They only read: a file
    // that turns out not to be ours is moved aside exactly as it was found.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, kOurTables, -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "read");
    rc = sqlite3_step(st);
    int tables = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    int ours = rc == SQLITE_ROW ? sqlite3_column_int(st, 1) : 0;
    int columns = rc == SQLITE_ROW ? sqlite3_column_int(st, 2) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(rc, "read");
    if (tables > 0 && ours == 0) {
        // Adding our table to another program's database would mix its data with ours.
        reason_ = "a database of other tables, not a preference store";
        return frozen ? Failure::Unreachable : Failure::Broken;
    }
    if (ours == 1 && columns != 3) {
        reason_ = "its prefs table has other columns";
        return frozen ? Failure::Unreachable : Failure::Broken;
    }

    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    rc = sqlite3_step(st);
    std::string verdict =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(rc, "integrity check");
    if (verdict != "ok") {
        // The report can run to a line per page: keep the log line short.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
        reason_ = "integrity check failed: " + verdict;
        return frozen ? Failure::Unreachable : Failure::Broken;
    }

    if (!frozen) {
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "journal mode");
        rc = sqlite3_step(st);
        std::string mode =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc, "journal mode");
        if (mode != "wal")
            Log::Warn("prefs: {} runs in journal mode '{}', not wal", file.string(), mode);

        rc = sqlite3_exec(db_, kSynchronous, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "synchronous");

        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table");
        readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    } else if (ours == 0) {
        reason_ = "no prefs table to read";
        return Failure::Unreachable;
    }

    // A table of another shape makes these fail to prepare: not a store of ours.
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&read_, "SELECT value FROM prefs WHERE key = ?1"},
        {&write_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "schema");
    }
    return Failure::None;
}

bool PrefsStore::Exec(const char* sql, const char* what) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error("prefs: {} failed: {}", what, err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool PrefsStore::StepDone(sqlite3_stmt* st, const char* what, std::string_view key) {
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_DONE;
    if (ok) {
        if (failedWrites_ > 0) Log::Info("prefs: writes work again after {} failed", failedWrites_);
        failedWrites_ = 0;
    } else if (failedWrites_++ == 0) {
        Log::Error("prefs: {} of '{}' failed: {} ({}); further failures at debug level", what, key,
                   sqlite3_errmsg(db_), rc);
    } else {
        Log::Debug("prefs: {} of '{}' failed: {} ({})", what, key, sqlite3_errmsg(db_), rc);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return ok;
}

static void BindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::optional<StoredValue> PrefsStore::Read(std::string_view key) {
    BindKey(read_, key);
    std::optional<StoredValue> out;
    int rc = sqlite3_step(read_);
    if (rc == SQLITE_ROW) {
        StoredValue v;
        switch (sqlite3_column_type(read_, 0)) {
            case SQLITE_INTEGER:
                v.type = StoredValue::Type::Int;
                v.i = sqlite3_column_int64(read_, 0);
                out = std::move(v);
                break;
            case SQLITE_FLOAT:
                v.type = StoredValue::Type::Float;
                v.f = sqlite3_column_double(read_, 0);
                out = std::move(v);
                break;
            case SQLITE_TEXT: {
                v.type = StoredValue::Type::String;
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
                v.s.assign(text ? text : "", size_t(sqlite3_column_bytes(read_, 0)));
                out = std::move(v);
                break;
            }
            default:
                Log::Warn("prefs: '{}' holds no int, float or string; using the default", key);
                break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("prefs: read of '{}' failed: {} ({})", key, sqlite3_errmsg(db_), rc);
    }
    sqlite3_reset(read_);
    sqlite3_clear_bindings(read_);
    return out;
}

bool PrefsStore::Write(std::string_view key, const StoredValue& v) {
    BindKey(write_, key);
    switch (v.type) {
        case StoredValue::Type::Int:
            sqlite3_bind_text(write_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(write_, 3, v.i);
            break;
        case StoredValue::Type::Float:
            sqlite3_bind_text(write_, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(write_, 3, v.f);
            break;
        case StoredValue::Type::String:
            sqlite3_bind_text(write_, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text64(write_, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
    }
    return StepDone(write_, "write", key);
}

bool PrefsStore::Has(std::string_view key) {
    BindKey(has_, key);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("prefs: lookup of '{}' failed: {} ({})", key, sqlite3_errmsg(db_), rc);
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
}

bool PrefsStore::Delete(std::string_view key) {
    BindKey(delete_, key);
    return StepDone(delete_, "delete", key);
}

bool PrefsStore::DeleteAll() {
    return StepDone(deleteAll_, "delete", "*");
}

// Savepoint names come from our own level counter, never from outside input.
bool PrefsStore::Begin(int level) {
    std::string sql = "SAVEPOINT prefs_tx" + std::to_string(level);
    return Exec(sql.c_str(), "begin transaction");
}

bool PrefsStore::Release(int level) {
    std::string sql = "RELEASE prefs_tx" + std::to_string(level);
    if (Exec(sql.c_str(), level == 1 ? "commit" : "inner commit")) return true;
    // A failed commit leaves the transaction open: end it so later Sets commit on their own.
    if (level == 1) RollbackAll();
    return false;
}

bool PrefsStore::RollbackTo(int level) {
    std::string n = std::to_string(level);
    std::string sql = "ROLLBACK TO prefs_tx" + n + "; RELEASE prefs_tx" + n;
    return Exec(sql.c_str(), "rollback");
}

bool PrefsStore::RollbackAll() {
    if (sqlite3_get_autocommit(db_)) return true;  // nothing open
    return Exec("ROLLBACK", "rollback");
}

bool PrefsStore::Checkpoint() {
    if (readOnly_) return true;  // nothing of ours to write
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warn("prefs: checkpoint of {} failed: {} ({})", path_.string(), sqlite3_errmsg(db_),
                  rc);
        return false;
    }
    return true;
}

}  // namespace engine
