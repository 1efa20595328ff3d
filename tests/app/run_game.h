#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>

// Runs the game binary with `args`, its output discarded; its exit code, or -1 when it did not
// exit by itself (a crash, a sanitizer abort).
inline int RunGame(const std::string& args) {
    std::string cmd = std::string(LINESWORD_BIN) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
