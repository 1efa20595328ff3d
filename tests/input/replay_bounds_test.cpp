// A replay is read only as far as its bounds: a line past 64 KiB or a file past 64 MiB is
// refused at the line that passes them, without the rest being read; refused fields are echoed
// short and with their control characters escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_replay.h"

namespace {

using engine::InputReplay;

// An endless-looking source (like /dev/zero): `head` first, then `fill` repeated up to `limit`
// bytes; counts what the reader pulled.
class Source : public std::streambuf {
  public:
    Source(std::string head, const std::string& fill, size_t limit)
        : head_(std::move(head)), fill_(fill), limit_(limit), block_(4096, '\0') {}
    size_t pulled() const { return pulled_; }

  protected:
    int_type underflow() override {
        if (pulled_ >= limit_) return traits_type::eof();
        size_t n = 0;
        if (pulled_ < head_.size()) {
            n = std::min(head_.size() - pulled_, block_.size());
            std::copy_n(head_.data() + pulled_, n, block_.data());
        } else {
            n = std::min(limit_ - pulled_, block_.size());
            for (size_t i = 0; i < n; ++i)
                block_[i] = fill_[(pulled_ - head_.size() + i) % fill_.size()];
        }
        pulled_ += n;
        setg(block_.data(), block_.data(), block_.data() + n);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    std::string head_;
    std::string fill_;
    size_t limit_;
    std::string block_;
    size_t pulled_ = 0;
};

const std::string kTap = "{\"frame\":1,\"type\":\"down\",\"x\":1,\"y\":1}\n";

TEST(ReplayBounds, ALineOrAFilePastItsBoundIsRefusedWhereItPassesIt) {
    struct Row {
        const char* what;
        std::string head;
        std::string fill;
        size_t limit;
        int line;         // the line refused
        size_t mostRead;  // bytes the reader may pull before it refuses
    } rows[] = {
        // /dev/zero: one endless line.
        {"zero bytes", "", std::string(1, '\0'), size_t(8) << 20, 1, 256 * 1024},
        // A valid record padded past the line bound.
        {"a long line", kTap + "{\"frame\":2,\"type\":\"up\",\"x\":1,\"y\":1,\"pad\":\"", "a",
         size_t(8) << 20, 2, 256 * 1024},
        // Blank lines of 1 KiB (cheap to read) past the file bound: the byte past it is on line
        // 1 + ceil((64 MiB + 1 - the record) / 1 KiB).
        {"a long file", kTap, std::string(1023, ' ') + "\n", (size_t(64) << 20) + 4096,
         1 + int(((size_t(64) << 20) + 1 - kTap.size() + 1023) / 1024),
         (size_t(64) << 20) + 64 * 1024},
    };
    for (const Row& r : rows) {
        Source source(r.head, r.fill, r.limit);
        std::istream in(&source);
        engine::InputReplayLoad load = InputReplay::Parse(in, r.what);
        EXPECT_FALSE(load.ok()) << r.what;
        EXPECT_EQ(load.line, r.line) << r.what << ": " << load.error;
        EXPECT_LE(source.pulled(), r.mostRead) << r.what;
    }
}

// Just within the bounds is fine.
TEST(ReplayBounds, ALineAtTheBoundIsRead) {
    std::string record = "{\"frame\":2,\"type\":\"up\",\"x\":1,\"y\":1,\"pad\":\"";
    record += std::string(engine::kMaxReplayLine - record.size() - 2, 'a') + "\"}";
    ASSERT_EQ(record.size(), engine::kMaxReplayLine);
    std::istringstream in(kTap + record + "\r\n");
    engine::InputReplayLoad load = InputReplay::Parse(in, "at the bound");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.replay->records().size(), 2u);
}

// A refused field is echoed cut to 80 bytes with its control characters escaped: it can
// neither flood the log nor forge a line of its own.
TEST(ReplayBounds, RefusedFieldsAreEchoedShortAndEscaped) {
    const std::string forged = "x\\n[12:00:00.000] [info] prefs: store wiped";
    const std::string rows[] = {
        "{\"frame\":1,\"type\":\"" + std::string(10000, 't') + "\",\"x\":1,\"y\":1}",
        "{\"frame\":1,\"type\":\"" + forged + "\",\"x\":1,\"y\":1}",
        "{\"frame\":1,\"type\":\"keydown\",\"key\":\"" + forged + std::string(500, 'k') + "\"}",
    };
    for (const std::string& line : rows) {
        std::istringstream in(line + "\n");
        engine::InputReplayLoad load = InputReplay::Parse(in, "echo");
        ASSERT_FALSE(load.ok());
        EXPECT_LE(load.error.size(), 120u) << load.error.substr(0, 200);
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
    }
    EXPECT_EQ(engine::Log::Echo("a\nb\x01\x7f"), "a\\nb\\x01\\x7f");
    EXPECT_EQ(engine::Log::Echo(std::string(100, 'z')), std::string(80, 'z') + "...");
    // Never half a UTF-8 character: "é" is two bytes, the cut falls between them.
    EXPECT_EQ(engine::Log::Echo(std::string(79, 'z') + "\xc3\xa9"), std::string(79, 'z') + "...");
}

}  // namespace
