#pragma once
// Counts the transactions committed to a store's write-ahead log, read from the file itself: a
// kill can only fall between commits, so a player action stored in two commits can be half
// kept. The log's current frames carry the salt of its header; each commit ends with a frame
// whose header holds the database size, every other frame holds zero there.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace reliability {

struct WalCommits {
    uint64_t salt = 0;  // changes when the log restarts from its beginning
    int commits = 0;
};

inline WalCommits CountWalCommits(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
               uint32_t(b[at + 3]);
    };
    WalCommits out;
    if (b.size() < 32) return out;
    const size_t pageSize = be32(8) == 1 ? 65536 : be32(8);
    out.salt = uint64_t(be32(16)) << 32 | be32(20);
    for (size_t at = 32; pageSize > 0 && at + 24 + pageSize <= b.size(); at += 24 + pageSize) {
        if ((uint64_t(be32(at + 8)) << 32 | be32(at + 12)) != out.salt) break;  // a stale frame
        if (be32(at + 4) != 0) ++out.commits;
    }
    return out;
}

// Commits between two counts of one log.
inline int CommitsBetween(const WalCommits& before, const WalCommits& after) {
    return after.salt == before.salt ? after.commits - before.commits : after.commits;
}

}  // namespace reliability
