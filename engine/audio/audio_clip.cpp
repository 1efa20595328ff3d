/*
 * Loads sound files and supplies mixer chunks for playing them. LoadResource turns a path into a
 * file and LoadFile reads it: with an open device SDL_mixer decodes and converts the samples,
 * without one a WAV is only measured and the clip stays silent. ChunkFor then returns the loaded
 * chunk, or a resampled one cached per pitch. The clip owns each chunk it returns, so callers must
 * not free them.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// For 16-bit stereo this is 16 / 8 * 2 = 4. A default-constructed format gives 0, which is why
// callers test the result before dividing by it.
int AudioFormat::BytesPerFrame() const {
    return (SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* c) const {
    // Safe after the mixer closed: it only halts channels while the device is open.
    if (c) Mix_FreeChunk(c);
}

// Negative, NaN and infinite lengths become 0, so length_ starts out finite and non-negative.
AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f) {}

AudioClip::~AudioClip() = default;

namespace {

// Length of a WAV file from its header alone, for when no mixer is open.
bool MeasureWav(const std::filesystem::path& file, float& seconds, int& samples, int& freq,
                int& channels) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // On failure the outputs are left untouched; on success buf holds the sample data and must be
    // freed below.
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return false;
    int bpf = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    // len counts bytes: 176400 bytes at 4 per frame are 44100 samples per channel, one second at
    // 44100 Hz.
    samples = bpf > 0 ? int(len / Uint32(bpf)) : 0;
    freq = wav.freq;
    channels = wav.channels;
    seconds = wav.freq > 0 ? float(double(samples) / wav.freq) : 0.0f;
    SDL_FreeWAV(buf);
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
    // Opening the device first (through the engine's audio service) lets the mixer convert
    // the samples to its output format right here.
    AudioSystem* sys = Engine::Current() ? &AudioSystem::Get() : nullptr;
    AudioFormat fmt = sys ? sys->format() : AudioFormat{};
    auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f);
    if (sys && sys->deviceOpen()) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) {
            Log::Warn("audio: cannot open '{}': {}", file, SDL_GetError());
            return nullptr;
        }
        // The 1 makes the mixer close rw, on failure as well, so neither path below closes it.
        Mix_Chunk* raw = Mix_LoadWAV_RW(rw, 1);
        if (!raw) {
            Log::Warn("audio: cannot decode '{}': {}", file, Mix_GetError());
            return nullptr;
        }
        clip->chunk_.reset(raw);
        clip->format_ = fmt;
        int bpf = fmt.BytesPerFrame();
        // Counted after conversion, so samples and frequency describe the mixer's output format
        // rather than the file's own.
        clip->samples_ = bpf > 0 ? int(raw->alen / Uint32(bpf)) : 0;
        clip->frequency_ = fmt.frequency;
        clip->channels_ = fmt.channels;
        clip->length_ = fmt.frequency > 0 ? float(double(clip->samples_) / fmt.frequency) : 0;
        return clip;
    }
    float seconds = 0;
    // Without a device only the exact extension ".wav" can be measured. chunk_ stays null, so
    // ChunkFor returns null for such a clip.
    if (std::filesystem::path(file).extension() == ".wav" &&
        MeasureWav(file, seconds, clip->samples_, clip->frequency_, clip->channels_)) {
        clip->length_ = seconds;
        return clip;
    }
    Log::Warn("audio: cannot read '{}' without an audio output: {}", file, SDL_GetError());
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    for (const char* ext : {".wav", ".ogg"}) {
        auto file = Resources::FileFor(path, ext);
        if (file.empty()) {
            Log::Warn("audio: refused resource path '{}'", path);
            return nullptr;
        }
        std::error_code ec;
        // The first file that exists decides the result: a WAV that fails to decode returns null
        // without trying the OGG. The error_code overload makes a failed lookup count as no file
        // instead of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return LoadFile(file, name);
    }
    Log::Warn("audio: no sound file for '{}' (tried .wav and .ogg)", path);
    return nullptr;
}

Mix_Chunk* AudioClip::ChunkFor(const AudioFormat& fmt, float pitch) {
    if (!chunk_ || !(fmt == format_)) return nullptr;
    // Pitches are rounded to hundredths so that close values share one chunk: 1.004 gives key 100
    // and the original samples, 1.256 gives 126 and is resampled at 1.26.
    int key = int(std::lround(pitch * 100.0f));
    if (key == 100) return chunk_.get();
    auto it = pitched_.find(key);
    if (it != pitched_.end()) return it->second.get();
    ChunkPtr made = Resample(float(key) / 100.0f);
    // Taken before the move, which leaves made empty.
    Mix_Chunk* raw = made.get();
    pitched_[key] = std::move(made);  // a failed resample is remembered as null, not retried
    return raw;
}

AudioClip::ChunkPtr AudioClip::Resample(float pitch) const {
    // Playing at `pitch` means the samples are consumed `pitch` times faster: treat them as
    // recorded at frequency * pitch and convert to the output frequency.
    int fromRate = std::max(1, int(std::lround(format_.frequency * pitch)));
    // Only the rate differs between the two sides. At pitch 2 and 44100 Hz the input is declared
    // as 88200 Hz, so half as many samples come out and the sound lasts half as long.
    SDL_AudioStream* s =
        SDL_NewAudioStream(format_.format, Uint8(format_.channels), fromRate, format_.format,
                           Uint8(format_.channels), format_.frequency);
    if (!s) {
        Log::Warn("audio: cannot resample '{}' for pitch {}: {}", name_, pitch, SDL_GetError());
        return nullptr;
    }
    ChunkPtr out;
    // The flush must come before the size is asked for, since the stream can hold back the last
    // samples while waiting for more input.
    if (SDL_AudioStreamPut(s, chunk_->abuf, int(chunk_->alen)) == 0 &&
        SDL_AudioStreamFlush(s) == 0) {
        int avail = SDL_AudioStreamAvailable(s);
        // At least one byte is requested even when nothing is available. SDL_malloc is needed
        // because Mix_FreeChunk releases the buffer with SDL's own allocator.
        auto* buf = static_cast<Uint8*>(SDL_malloc(size_t(std::max(avail, 1))));
        int got = buf ? SDL_AudioStreamGet(s, buf, avail) : -1;
        // Mix_QuickLoad_RAW wraps buf without copying it, so buf must live as long as the chunk;
        // if no chunk is made, it is freed here.
        Mix_Chunk* c = got >= 0 ? Mix_QuickLoad_RAW(buf, Uint32(got)) : nullptr;
        if (c) {
            c->allocated = 1;  // the chunk owns buf now; Mix_FreeChunk releases it
            out.reset(c);
        } else {
            SDL_free(buf);
        }
    }
    if (!out) Log::Warn("audio: cannot resample '{}' for pitch {}", name_, pitch);
    SDL_FreeAudioStream(s);
    return out;
}

}  // namespace engine
