/*
 * Splits the raw input into arguments and hands the option parser an argv like the one main
 * receives, with the standard streams redirected meanwhile.
 */
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

int OptionsTarget(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"linesword"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(c);
        }
    }
    // "a\0\0b" gives "a", "" and "b", but an empty tail adds nothing.
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    // Pointers are taken once args is complete, since push_back may move the strings.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Usage and error text go to the streams; millions of them would bury the fuzzer's output.
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    app::ParseOptions(static_cast<int>(args.size()), argv.data());
    // Must happen before sink is destroyed.
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return 0;
}

}  // namespace fuzz
