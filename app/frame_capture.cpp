/*
 * Writes a window's frames as numbered pictures, with the folder path doubling as the on/off
 * state: Open sets it only once the folder exists, and Save clears it at the first failed write,
 * so later calls do nothing and return true.
 */
#include "app/frame_capture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/window.h"

namespace app {

bool FrameCapture::Open(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        engine::Log::Error("capture: cannot use folder '{}': {}", dir.string(),
                           ec ? ec.message() : "not a folder");
        return false;
    }
    dir_ = dir;
    return true;
}

std::filesystem::path FrameCapture::FileFor(int frame) const {
    // Six digits is a minimum width: frame 42 gives frame_000042.png, and the longest int still
    // fits the buffer.
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return dir_ / name;
}

bool FrameCapture::Save(engine::Window& win, int frame) {
    if (!active()) return true;
    if (win.SaveScreenshot(FileFor(frame).string())) {
        ++saved_;
        return true;
    }
    // The picture's own line named the file and the reason.
    engine::Log::Info("capture: stopped after {} frames in '{}'", saved_, dir_.string());
    dir_.clear();
    return false;
}

}  // namespace app
