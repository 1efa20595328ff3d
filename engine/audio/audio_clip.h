#pragma once
// A sound loaded from WAV or OGG by resource path ("Audios/ui_click" is Audios/ui_click.wav,
// else Audios/ui_click.ogg). The samples are converted once to the mixer's output format; a
// clip loaded while no audio device could be opened keeps only its length, so playback state
// still advances in time without sound.
//
// Clips are shared assets (std::shared_ptr, cached by Resources); the mixer chunk lives as long
// as the clip.
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// Output format of the mixer a clip's samples were converted for.
struct AudioFormat {
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    bool operator==(const AudioFormat&) const = default;
    int BytesPerFrame() const;
};

class AudioClip {
  public:
    AudioClip(std::string name, float lengthSeconds);  // a silent clip of a given length
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The last segment of the resource path, as the game names sounds ("ui_click").
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    // Samples per channel at the clip's own rate (0 for a silent clip).
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Loads `file` (WAV or OGG). Returns null with one log line when unreadable or malformed.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name);
    // The Resources loader: tries "<path>.wav", then "<path>.ogg".
    static std::shared_ptr<AudioClip> LoadResource(const std::string& path);

    // Mixer data to play at `pitch` for the mixer format `fmt`; null when the clip has no
    // samples for that format (silent clip, no device, or a device reopened with another
    // format). Pitched variants are resampled once and kept with the clip.
    Mix_Chunk* ChunkFor(const AudioFormat& fmt, float pitch);

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    ChunkPtr Resample(float pitch) const;

    std::string name_;
    float length_ = 0;
    int samples_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    AudioFormat format_;  // of chunk_
    ChunkPtr chunk_;
    std::map<int, ChunkPtr> pitched_;  // key: pitch in hundredths
};

}  // namespace engine
