// Writes the game's short sound effects as 16-bit mono WAV files:
//   gen_sounds <out-dir>   (the repo keeps them in assets/Resources/Audios)
// Each sound is synthesised from a few sine partials with envelopes, so the repo needs no
// recorded audio and the files can be regenerated exactly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start, length, freq, gain;
};

std::vector<float> Render(const std::vector<Note>& notes, double total, double decay) {
    std::vector<float> out(size_t(total * kRate), 0.0f);
    for (const Note& n : notes) {
        size_t first = size_t(n.start * kRate);
        size_t count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            double t = double(i) / kRate;
            double attack = std::min(1.0, t / 0.004);
            double env = attack * std::exp(-t * decay);
            double s = std::sin(2 * kPi * n.freq * t) + 0.35 * std::sin(2 * kPi * n.freq * 2 * t) +
                       0.12 * std::sin(2 * kPi * n.freq * 3 * t);
            out[first + i] += float(n.gain * env * s);
        }
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        float c = std::max(-1.0f, std::min(1.0f, s));
        u16(uint16_t(int16_t(std::lround(c * 32000.0f))));
    }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <out-dir>\n");
        return 2;
    }
    std::string dir = argv[1];
    // A short bright tick for every button.
    auto click = Render({{0.0, 0.06, 1760, 0.5}, {0.0, 0.03, 2637, 0.25}}, 0.07, 70);
    // A rising major arpeggio and a held chord for the end of a level.
    auto complete = Render(
        {
            {0.00, 0.40, 523.25, 0.30},
            {0.12, 0.40, 659.25, 0.30},
            {0.24, 0.40, 783.99, 0.30},
            {0.36, 0.90, 1046.5, 0.30},
            {0.36, 0.90, 659.25, 0.18},
            {0.36, 0.90, 783.99, 0.18},
        },
        1.3, 4.0);
    bool ok =
        WriteWav(dir + "/ui_click.wav", click) && WriteWav(dir + "/level_complete.wav", complete);
    if (!ok) {
        std::fprintf(stderr, "gen_sounds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
