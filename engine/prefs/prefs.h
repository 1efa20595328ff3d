#pragma once
// The preference store: a persistent map from string key to an int, a float or a string.
//
// One SQLite file, <dataDir>/prefs.sqlite, with one table
//   prefs(key TEXT PRIMARY KEY, kind TEXT, value)      kind is 'int', 'float' or 'string'
// so a player or a tool can inspect it with sqlite3.
//
// Durability: every Set commits on its own, so a killed process loses nothing that was set.
// Sets inside a Prefs::Transaction commit together at the outermost Commit() or not at all.
// Save() only checkpoints the write-ahead log into the main file.
//
// Reading a key stored with another kind converts where the meaning is plain, and otherwise
// yields the default (with one log line per key):
//   GetInt    of a float: truncated toward zero; of a string: its number if the whole text is
//             one ("42", "-7", "3.9" -> 3); NaN or other text: default. A number outside the
//             32-bit range (an int, a float or a text) reads as the nearest end of it.
//   GetFloat  of an int: the number; of a string: its number if the whole text is one.
//   GetString of an int or a float: its shortest decimal text ("42", "0.1").
// The stored value's own SQLite type decides; the kind column is written for inspection. A
// blob or NULL reads as the default.
//
// Before Open, after Close, or when even a fresh store could not be created, reads return
// their defaults and writes are logged and dropped. Nothing in the file is trusted: a corrupt
// file, one that is not a store of ours, or one whose schema holds anything but the game's
// table and its key index (a trigger, a view, a CHECK, another table) is moved aside as
// prefs.sqlite.corrupt-<UTC timestamp> (with its -wal/-shm companions) exactly as it was found,
// logged, and replaced by a fresh store; when its prefs table has the game's columns, the rows
// SQLite can still read are carried over (of duplicate keys, the last row). A -wal, -shm or
// -journal beside the store that belongs to another database is moved aside untouched, as
// prefs.sqlite.foreign-<stamp>-wal and so on, before SQLite could replay it. A file that cannot be
// reached (locked, a read-only or full disk, no permission) is left as it is: on a read-only disk
// its values are still read and changes are dropped. Each of these is one log line, and a run of
// failed writes (a full disk) is one line too. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    // $XDG_DATA_HOME/linesword when XDG_DATA_HOME is an absolute path, else
    // ~/.local/share/linesword.
    static std::string DefaultDataDir();
    // Opens (creating the folder and the file when missing) <dataDir>/prefs.sqlite, closing any
    // store open before. An empty dataDir means DefaultDataDir(). False when no usable store
    // could be opened (the store then stays closed).
    static bool Open(const std::string& dataDir = {});
    // Rolls back any unfinished transaction, then closes the file. Harmless when closed.
    static void Close();
    static bool IsOpen();
    // Full path of the open store file; empty when closed.
    static std::string StorePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);  // NaN is logged and dropped
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);  // UTF-8 bytes as given
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Checkpoints the log into the main file (inside a transaction: after its outermost commit).
    static bool Save();

    // A scope whose Sets commit together. Nestable: an inner Commit() keeps its Sets for the
    // outer scope; only the outermost Commit() writes them. A scope destroyed without Commit()
    // undoes its own Sets (and those of scopes opened inside it). End scopes innermost first.
    class Transaction {
      public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when this scope's Sets are kept (written, for the outermost scope).
        bool Commit();
        bool active() const;

      private:
        uint64_t serial_ = 0;  // 0: inert (no store open when it began, or already ended)
    };
};

}  // namespace engine
