#pragma once
// One seeded generator for the whole game. Deterministic across platforms (no std
// distributions), so a recorded game replays exactly with the same seed.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::Random {

void InitState(uint32_t seed);
// Integer range: min inclusive, max exclusive; max <= min returns min.
int Range(int min, int max);
// Float range: both ends inclusive, never beyond (min > max draws between them too).
float Range(float min, float max);
// Uniform in [0, 1], both ends inclusive.
float value();
uint32_t NextU32();

// Fisher-Yates with the shared generator.
template <class T>
void Shuffle(std::vector<T>& v) {
    for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Range(0, i + 1)]);
}

}  // namespace engine::Random
