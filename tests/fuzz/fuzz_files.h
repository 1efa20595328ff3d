#pragma once
// A private resource folder for one fuzzing process, filled once with the fixture resources
// the inputs may name, and removed when the process ends normally.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

class FuzzFolder {
  public:
    // The folder of this process (made on first use).
    static const std::filesystem::path& Path();
    // Writes the input to `relative` under the folder, replacing what was there.
    static void Write(const std::filesystem::path& relative, const uint8_t* data, size_t size);
};

// A private copy of the game's assets (Resources/ and UI/), made once per process, so a target
// can put a fuzzed file in the place of one real asset and play the real game around it.
class GameFolder {
  public:
    static const std::filesystem::path& Path();
    // Puts the input where the real asset at `relative` (under Resources/) was.
    static void Write(const std::filesystem::path& relative, const uint8_t* data, size_t size);
};

}  // namespace fuzz
