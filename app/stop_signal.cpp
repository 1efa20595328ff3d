/*
 * Keeps the number of the latest SIGINT or SIGTERM in a flag that the run polls through
 * StopSignal.
 */
#include "app/stop_signal.h"

#include <csignal>
#include <cstdlib>

namespace app {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnStopSignal(int sig) {
    g_signal = sig;
}

}  // namespace

void InstallStopSignals() {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction sa = {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART resumes many interrupted system calls instead of failing them with EINTR.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int StopSignal() {
    return g_signal;
}

}  // namespace app
