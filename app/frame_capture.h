#pragma once
// Every frame of a windowed run as a numbered PNG (frame_000001.png, ...) in one folder, to
// be joined into a clip afterwards.
#include <filesystem>
#include <string>

namespace engine {
class Window;
}

namespace app {

class FrameCapture {
  public:
    // Makes the folder when it is missing. False (with a log line) when it cannot be made.
    bool Open(const std::filesystem::path& dir);
    bool active() const { return !dir_.empty(); }
    // The file frame `frame` is written to.
    std::filesystem::path FileFor(int frame) const;
    // After the frame is drawn, before the buffers swap. A frame that cannot be written is
    // logged and the capture stops, so a full disk costs one line, not one a frame; false then
    // (the host ends the run).
    bool Save(engine::Window& win, int frame);
    int saved() const { return saved_; }

  private:
    std::filesystem::path dir_;
    int saved_ = 0;
};

}  // namespace app
