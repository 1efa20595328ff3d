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

}  // namespace fuzz
