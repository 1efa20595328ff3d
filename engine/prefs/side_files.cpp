#include "engine/prefs/side_files.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

// Header layouts from SQLite's documented file formats: the database header, the rollback
// journal header, the WAL header and frames with their checksum, and the wal-index header.

namespace engine {
namespace fs = std::filesystem;

namespace {

uint32_t Be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

bool ValidPageSize(uint32_t n) {
    return n >= 512 && n <= 65536 && (n & (n - 1)) == 0;
}

struct StoreHeader {
    uint32_t pageSize = 0;
    uint64_t pages = 0;  // whole pages in the file
    bool wal = false;    // the header's read and write versions say WAL
};

// Null when the file is missing, shorter than its header or not an SQLite database.
std::optional<StoreHeader> ReadDatabase(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 100> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (std::memcmp(h.data(), "SQLite format 3", 16) != 0) return std::nullopt;
    StoreHeader db;
    db.pageSize = (uint32_t(h[16]) << 8 | h[17]) == 1 ? 65536 : (uint32_t(h[16]) << 8 | h[17]);
    if (!ValidPageSize(db.pageSize)) return std::nullopt;
    std::error_code ec;
    db.pages = fs::file_size(file, ec) / db.pageSize;
    db.wal = h[18] == 2 || h[19] == 2;
    return db;
}

// What SQLite would replay from a write-ahead log: its frames up to the last commit whose
// salts and running checksum hold.
struct WalContents {
    uint32_t pageSize = 0;
    std::array<unsigned char, 8> salts{};
    uint32_t commits = 0;
    uint32_t lastCommitPages = 0;  // the database size the last valid commit leaves
};

void Checksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s0 += (bigEndian ? Be32(p + i) : Le32(p + i)) + s1;
        s1 += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + s0;
    }
}

// Null when SQLite would take nothing from the file (too short, no valid header).
std::optional<WalContents> ReadLog(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 32> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    const uint32_t magic = Be32(h.data());
    if ((magic & 0xfffffffe) != 0x377f0682 || Be32(h.data() + 4) != 3007000) return std::nullopt;
    const bool bigEndian = magic & 1;
    WalContents log;
    log.pageSize = Be32(h.data() + 8);
    if (!ValidPageSize(log.pageSize)) return std::nullopt;
    uint32_t s0 = 0, s1 = 0;
    Checksum(h.data(), 24, bigEndian, s0, s1);
    if (s0 != Be32(h.data() + 24) || s1 != Be32(h.data() + 28)) return std::nullopt;
    std::memcpy(log.salts.data(), h.data() + 16, 8);
    std::vector<unsigned char> frame(24 + size_t(log.pageSize));
    while (in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()))) {
        if (std::memcmp(frame.data() + 8, log.salts.data(), 8) != 0) break;
        Checksum(frame.data(), 8, bigEndian, s0, s1);
        Checksum(frame.data() + 24, log.pageSize, bigEndian, s0, s1);
        if (s0 != Be32(frame.data() + 16) || s1 != Be32(frame.data() + 20)) break;
        if (const uint32_t pages = Be32(frame.data() + 4); pages != 0) {
            ++log.commits;
            log.lastCommitPages = pages;
        }
    }
    return log;
}

// The log salts an initialised -shm indexes; null when it holds no frames of a log (or is not
// a wal-index at all), which says nothing about any log.
std::optional<std::array<unsigned char, 8>> ReadIndexSalts(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 96> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    // Two copies of the header, written in the host's byte order; both must agree.
    if (std::memcmp(h.data(), h.data() + 48, 48) != 0 || h[12] != 1) return std::nullopt;
    uint32_t mxFrame = 0;
    std::memcpy(&mxFrame, h.data() + 16, 4);
    if (mxFrame == 0) return std::nullopt;
    std::array<unsigned char, 8> salts{};
    std::memcpy(salts.data(), h.data() + 32, 8);
    return salts;
}

bool IsThere(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string WhyLogIsForeign(const fs::path& wal, const fs::path& shm,
                            const std::optional<StoreHeader>& db) {
    std::optional<WalContents> log = ReadLog(wal);
    if (!log || log->commits == 0) return {};  // SQLite would replay nothing from it
    if (!db) return "there is no database for it to belong to";
    if (log->pageSize != db->pageSize)
        return fmt::format("its page size {} is not the store's {}", log->pageSize, db->pageSize);
    if (auto salts = ReadIndexSalts(shm); salts && *salts != log->salts)
        return "its salts are not those of the store's -shm";
    if (log->lastCommitPages < db->pages)
        return fmt::format("its last commit leaves {} pages, the store has {}",
                           log->lastCommitPages, db->pages);
    return {};
}

std::string WhyJournalIsForeign(const fs::path& journal, const std::optional<StoreHeader>& db) {
    std::ifstream in(journal, std::ios::binary);
    std::array<unsigned char, 28> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    // SQLite takes a journal as one to roll back when its first byte is not zero.
    if (in.gcount() == 0 || h[0] == 0) return {};
    static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (in.gcount() < 28 || std::memcmp(h.data(), kMagic, 8) != 0)
        return "it is not a rollback journal";
    if (!db) return "there is no database for it to belong to";
    if (db->wal) return "the store runs in WAL mode and never writes a rollback journal";
    if (Be32(h.data() + 24) != db->pageSize)
        return fmt::format("its page size {} is not the store's {}", Be32(h.data() + 24),
                           db->pageSize);
    return {};
}

}  // namespace

std::vector<ForeignSideFile> ForeignSideFiles(const fs::path& store) {
    std::vector<ForeignSideFile> out;
    const fs::path wal = store.string() + "-wal", shm = store.string() + "-shm",
                   journal = store.string() + "-journal";
    const std::optional<StoreHeader> db = ReadDatabase(store);
    if (IsThere(wal)) {
        if (std::string why = WhyLogIsForeign(wal, shm, db); !why.empty()) {
            out.push_back({wal, why});
            if (IsThere(shm)) out.push_back({shm, "it indexes that log"});
        }
    }
    if (IsThere(journal)) {
        if (std::string why = WhyJournalIsForeign(journal, db); !why.empty())
            out.push_back({journal, why});
    }
    return out;
}

}  // namespace engine
