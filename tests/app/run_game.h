#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs the game binary with `args`, its output discarded; its exit code, or -1 when it did not
// exit by itself (a crash, a sanitizer abort).
inline int RunGame(const std::string& args) {
    std::string cmd = std::string(LINESWORD_BIN) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole of a file ("" when it cannot be read).
inline std::string ReadWholeFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A run with what it printed.
struct GameOutput {
    int code = -1;
    std::string out, err;
};

inline GameOutput RunGameWithOutput(const std::string& args) {
    namespace fs = std::filesystem;
    static int runs = 0;
    fs::path base = fs::temp_directory_path() /
                    ("ls-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::string cmd = std::string(LINESWORD_BIN) + " " + args + " >" + base.string() + ".out 2>" +
                      base.string() + ".err";
    int status = std::system(cmd.c_str());
    GameOutput r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadWholeFile(base.string() + ".out");
    r.err = ReadWholeFile(base.string() + ".err");
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return r;
}
