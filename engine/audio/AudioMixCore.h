#pragma once
// The mixer's core: a snapshot of what plays, mixed into interleaved stereo frames. It
// keeps each voice's play position between blocks and touches no engine object, so it
// runs on the audio thread and offline in tests alike.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;

struct MixVoice {
    std::uint64_t id = 0;            // one play of one clip
    std::uint64_t generation = 0;    // changes when the play seeks
    std::shared_ptr<const AudioClip> clip;
    double startFrame = 0.0;         // where the play stands when first seen, in clip frames
    float pitch = 1.0f;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool loop = false;
    bool paused = false;             // keeps its place, silent
};

struct MixSnapshot {
    std::vector<MixVoice> voices;
};

class AudioMixCore {
public:
    explicit AudioMixCore(int outputRate);

    // Writes frames stereo frames (L, R) into out, replacing what was there. Voices missing
    // from the snapshot are forgotten; a voice seen for the first time (or with a new
    // generation) starts at its startFrame.
    void Mix(const MixSnapshot& snapshot, float* out, int frames);

    // The voice's position in clip frames; none when unknown or ended.
    std::optional<double> Position(std::uint64_t id) const;
    int outputRate() const { return rate_; }

private:
    struct Cursor {
        std::uint64_t id = 0;
        std::uint64_t generation = 0;
        double frame = 0.0;
        bool ended = false;
        bool seen = false;
    };
    Cursor& CursorFor(const MixVoice& voice);
    void MixVoiceInto(const MixVoice& voice, Cursor& cursor, float* out, int frames) const;

    int rate_;
    std::vector<Cursor> cursors_;
};

} // namespace engine
