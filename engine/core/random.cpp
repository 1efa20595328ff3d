#include "engine/core/random.h"

#include <algorithm>

namespace engine::Random {
namespace {

// xoshiro128** : small, fast, and the same sequence on every platform.
struct State {
    uint32_t s[4];
};
State g_state;

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

struct Init {
    Init() { InitState(1); }
} g_init;

}  // namespace

void InitState(uint32_t seed) {
    uint64_t x = seed;
    for (auto& v : g_state.s) v = SplitMix(x);
    if (!(g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3])) g_state.s[0] = 1;
}

uint32_t NextU32() {
    uint32_t* s = g_state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float value() {
    return float(double(NextU32()) / 4294967295.0);
}

float Range(float min, float max) {
    // The float product can round one step past an end (value() of 1 with min -2.1, max -0.3):
    // clamp, so both ends stay inclusive and nothing else in the sequence moves.
    const float v = min + (max - min) * value();
    return min <= max ? std::clamp(v, min, max) : std::clamp(v, max, min);
}

}  // namespace engine::Random
