#include "engine/prefs/prefs_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/side_files.h"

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

// The game's table as SQLite keeps it in the schema, and the same table without its key, which
// holds duplicate keys. Any other schema object (a trigger, a view, another table or index)
// or another table definition (a CHECK, a default, a generated column) is code or data the
// file brings with it: such a store is never written through.
constexpr const char* kOurTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)";
constexpr const char* kKeylessTableSql = "CREATE TABLE prefs(key TEXT, kind TEXT, value)";
constexpr const char* kOurIndex = "sqlite_autoindex_prefs_1";

// The value in column `col` of the row `st` stands on; a blob or NULL is Unusable.
StoredValue ColumnValue(sqlite3_stmt* st, int col) {
    StoredValue v;
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            v.i = sqlite3_column_int64(st, col);
            break;
        case SQLITE_FLOAT:
            v.type = StoredValue::Type::Float;
            v.f = sqlite3_column_double(st, col);
            break;
        case SQLITE_TEXT: {
            v.type = StoredValue::Type::String;
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            v.s.assign(text ? text : "", size_t(sqlite3_column_bytes(st, col)));
            break;
        }
        default:
            v.type = StoredValue::Type::Unusable;
            break;
    }
    return v;
}

// Nothing in the file may run: no trigger, view or schema function is trusted, and the
// schema cannot be written through the connection.
void DistrustTheFile(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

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

// Moves side files that belong to another database to <file>.foreign-<stamp>[-n]-wal (and so
// on), untouched, before SQLite can replay them into the store. One line says which and why.
// False when one could not be moved: the store must then not be opened for writing.
bool SetAsideForeignSideFiles(const fs::path& file) {
    std::vector<ForeignSideFile> foreign = ForeignSideFiles(file);
    if (foreign.empty()) return true;
    // Another copy of the game writing the store can, for a moment, have its -shm a step ahead
    // of its log: only a verdict that holds a little later is acted on.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<ForeignSideFile> again = ForeignSideFiles(file);
    std::erase_if(foreign, [&](const ForeignSideFile& f) {
        return std::none_of(again.begin(), again.end(),
                            [&](const ForeignSideFile& g) { return g.file == f.file; });
    });
    if (foreign.empty()) return true;
    std::string base = file.string() + ".foreign-" + UtcStamp();
    std::string aside = base;
    for (int n = 1; Exists(aside + "-wal") || Exists(aside + "-shm") || Exists(aside + "-journal");
         ++n)
        aside = base + "-" + std::to_string(n);
    std::string moved;
    for (const ForeignSideFile& f : foreign) {
        const std::string suffix = f.file.string().substr(file.string().size());
        std::error_code ec;
        fs::rename(f.file, aside + suffix, ec);
        if (ec) {
            Log::Error("prefs: {} does not belong to {} ({}) and cannot be moved aside: {}",
                       f.file.string(), file.string(), f.why, ec.message());
            return false;
        }
        moved += fmt::format("{}{} ({})", moved.empty() ? "" : ", ", suffix, f.why);
    }
    Log::Warn("prefs: side files of another database beside {}: {}; moved aside untouched to {}",
              file.string(), moved, aside + "-*");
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
    if (Exists(file) && !fs::is_regular_file(file, typeEc)) {
        store->reason_ = "not a file";  // a folder in its place: moved aside like garbage
    } else if (!SetAsideForeignSideFiles(file)) {
        // Opened for writing, SQLite would replay the foreign file: read the store alone.
        store->reason_ = "a side file of another database is in the way";
        f = Failure::Unreachable;
    } else {
        f = store->Init(file, false);
    }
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
    const bool keepRows = store->keepRows_;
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
    if (!keepRows) {
        Log::Error(
            "prefs: {} was unreadable or corrupt ({}); moved aside to {} and replaced by an "
            "empty store",
            file.string(), why, aside);
        return store;
    }
    const CarriedOver kept = store->CarryOver(aside);
    std::string rows = fmt::format("{} of its values", kept.keys);
    if (kept.rows > kept.keys)
        rows += fmt::format(" ({} rows: the last row of each key kept)", kept.rows);
    if (kept.skipped > 0) rows += fmt::format("; rows without a value left out: {}", kept.skipped);
    if (!kept.complete) rows += ", as far as it could still be read";
    Log::Error("prefs: {} was unusable ({}); moved aside to {}; a fresh store keeps {}",
               file.string(), why, aside, rows);
    return store;
}

PrefsStore::CarriedOver PrefsStore::CarryOver(const fs::path& from) {
    CarriedOver out;
    sqlite3* src = nullptr;
    // Read only: the file moved aside stays exactly as it was found.
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(src);
        out.complete = false;
        return out;
    }
    DistrustTheFile(src);
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(src, "SELECT key, value FROM prefs ORDER BY rowid", -1, &st, nullptr);
    std::set<std::string, std::less<>> keys;
    if (rc == SQLITE_OK && Begin(1)) {
        // In the order the rows were written, so that of duplicate keys the last one stays.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++out.rows;
            const StoredValue v = ColumnValue(st, 1);
            if (sqlite3_column_type(st, 0) != SQLITE_TEXT ||
                v.type == StoredValue::Type::Unusable) {
                ++out.skipped;
                continue;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            size_t(sqlite3_column_bytes(st, 0)));
            if (Write(key, v)) keys.insert(std::move(key));
        }
        Release(1);
    }
    out.complete = rc == SQLITE_DONE;
    out.rows -= out.skipped;
    out.keys = int(keys.size());
    sqlite3_finalize(st);
    sqlite3_close(src);
    return out;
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

PrefsStore::Failure PrefsStore::FailureOf(int rc) {
    switch (rc & 0xff) {
        // A lock held by someone else or no memory is not the file's fault.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
            return Failure::Busy;
        // Nor is a disk that is read-only, full or failing, or a permission: the file itself
        // may be fine, and moving it aside would hide the player's progress.
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_FULL:
            return Failure::Unreachable;
        default:
            return Failure::Broken;
    }
}

PrefsStore::Failure PrefsStore::Init(const fs::path& file, bool frozen) {
    readOnly_ = frozen;
    auto fail = [&](int rc, const char* what) {
        reason_ = fmt::format("{} failed: {} ({})", what,
                              db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc);
        Failure f = FailureOf(rc);
        // A frozen file is only read when the normal open failed: never moved aside.
        return frozen && f == Failure::Broken ? Failure::Unreachable : f;
    };

    int rc = frozen ? sqlite3_open_v2(FrozenUri(file).c_str(), &db_,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                    : sqlite3_open_v2(file.c_str(), &db_,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(db_, 1000);

    DistrustTheFile(db_);
    // Until the file has passed every check, closing must not checkpoint its log into it: a
    // file that turns out not to be ours is moved aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first statement reads the header and the schema, so garbage shows up here. Nothing
    // is written before the schema is known to be the game's alone.
    keepRows_ = false;
    bool hasTable = false;
    if (Failure f = CheckSchema(&hasTable); f != Failure::None)
        return frozen ? Failure::Unreachable : f;

    sqlite3_stmt* st = nullptr;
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
    if (!reason_.empty()) return frozen ? Failure::Unreachable : Failure::Broken;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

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
    } else if (!hasTable) {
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

// Reads the schema. Sets reason_ when the store must not be used as it is (the caller runs the
// integrity check first when the table itself is sound, so that the line says the worst), and
// keepRows_ when its prefs table has the game's columns and nothing of its own that could run
// when its rows are read.
PrefsStore::Failure PrefsStore::CheckSchema(bool* hasTable) {
    reason_.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st,
                                nullptr);
    std::string tableSql, other;
    int otherTables = 0;
    auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               size_t(sqlite3_column_bytes(st, col)))
                 : std::string();
    };
    while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::string type = text(0), name = text(1), table = text(2);
        if (type == "table" && name == "prefs") {
            *hasTable = true;
            tableSql = text(3);
        } else if (!(type == "index" && name == kOurIndex && table == "prefs" &&
                     sqlite3_column_type(st, 3) == SQLITE_NULL)) {
            if (other.empty()) other = fmt::format("{} '{}'", Log::Echo(type), Log::Echo(name));
            if (type == "table") ++otherTables;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        reason_ = fmt::format("read failed: {} ({})", sqlite3_errmsg(db_), rc);
        return FailureOf(rc);
    }
    if (!*hasTable && otherTables > 0) {
        // Adding our table to another program's database would mix its data with ours.
        reason_ = "a database of other tables, not a preference store";
        return Failure::Broken;
    }
    keepRows_ = tableSql == kOurTableSql || tableSql == kKeylessTableSql;
    if (!other.empty())
        reason_ = fmt::format("it holds {} besides the game's table and index", other);
    else if (*hasTable && tableSql == kKeylessTableSql)
        reason_ = "its prefs table has no primary key, so keys can repeat";
    else if (*hasTable && !keepRows_)
        reason_ = fmt::format("its prefs table is not the game's: '{}'", Log::Echo(tableSql));
    // The integrity check is safe on the game's own table only.
    return reason_.empty() || keepRows_ ? Failure::None : Failure::Broken;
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
        out = ColumnValue(read_, 0);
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
        case StoredValue::Type::Unusable:  // nothing to store: the value stays NULL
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
