// libFuzzer's entry for one target, chosen by LINESWORD_FUZZ_TARGET at compile time.
#include <spdlog/spdlog.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Millions of inputs, most malformed: their log lines would drown the fuzzer's own output.
    // LINESWORD_FUZZ_LOG=1 keeps them (for reading one crash input).
    const char* keep = std::getenv("LINESWORD_FUZZ_LOG");
    if (!keep || keep[0] != '1') engine::Log::SetLevel(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::LINESWORD_FUZZ_TARGET(data, size);
}
