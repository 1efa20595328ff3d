#pragma once
// A tiny tmpfs mounted over a folder for the length of a test: a disk that fills up, or one
// that turns read-only. Needs root (CAP_SYS_ADMIN); `error()` says why when it could not mount.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace test {

class TinyDisk {
  public:
    TinyDisk(const std::filesystem::path& at, size_t bytes) : at_(at) {
        std::error_code ec;
        std::filesystem::create_directories(at, ec);
        std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, opts.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
    }
    ~TinyDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    bool SetReadOnly(bool ro) {
        unsigned long flags = MS_REMOUNT | (ro ? MS_RDONLY : 0);
        return ::mount("tmpfs", at_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

  private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace test
