#pragma once
// SQLite's side files beside a store (<store>-wal, <store>-shm, <store>-journal), judged from
// their headers before SQLite opens the store: SQLite replays whatever log or journal it finds
// beside a database, so one left by another database would be written into ours.
//
// A write-ahead log belongs to the store when SQLite would replay nothing from it, or when its
// page size is the store's, its salts are those the store's -shm holds (when that is set up),
// and its last commit leaves the store at least as large as the file is (a store of ours never
// shrinks: nothing vacuums it). A rollback journal belongs to it only when the store is not in
// WAL mode (ours always is once created) and the page sizes agree. A -shm goes with its log.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ForeignSideFile {
    std::filesystem::path file;
    std::string why;
};

// The side files of `store` that do not belong to it, each with the reason; empty when every
// one present belongs to it (or none is there).
std::vector<ForeignSideFile> ForeignSideFiles(const std::filesystem::path& store);

}  // namespace engine
