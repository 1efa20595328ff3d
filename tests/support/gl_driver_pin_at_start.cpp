// For a binary that may open a GL context anywhere (the game itself, run by the tests): the GL
// driver libraries are pinned when it starts.
#include "tests/support/gl_driver_leaks.h"

namespace {

struct PinAtStart {
    PinAtStart() { test::PinGlDrivers(); }
} pin;

}  // namespace
