#pragma once
// The screen of the running engine: the size of the window's drawable in pixels, or the
// logical size a headless host sets (540 x 960 by default).
namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // Headless: sets the logical size. With a window: resizes the window too.
    static void SetResolution(int width, int height);
};

}  // namespace engine
