#pragma once
// The sanitizer build's leak check and Mesa's GL driver: see gl_driver_leaks.cpp.

namespace test {

// Pins the GL driver libraries (never unloaded) so that what they leak keeps their names at
// exit and is suppressed. Call before a process opens its first GL context; once is enough,
// later calls do nothing. Does nothing outside the sanitizer build.
void PinGlDrivers();

}  // namespace test
