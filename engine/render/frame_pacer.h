#pragma once
// Holds the host loop to a target frame rate: sleeps away what is left of the frame's time
// slice (the last millisecond by spinning, for accuracy). With vsync and no target it does not
// wait. Returns the host seconds since the previous call, for Engine::Frame.
#include <cstdint>

namespace engine {

class FramePacer {
  public:
    FramePacer();
    // targetFps <= 0: no cap (vsync, when on, paces instead).
    double Wait(int targetFps);
    // Frames that overran their slice since the start, for the log.
    int lateFrames() const { return late_; }

  private:
    uint64_t last_;
    double deadline_ = 0;  // seconds on the performance clock
    int late_ = 0;
};

}  // namespace engine
