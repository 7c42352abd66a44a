/*
 * Decodes a sound file through libsndfile into a float clip, checking the header's claims before
 * allocating and sizing the clip by the frames really read.
 */
#include "engine/audio/AudioFileDecoder.h"

#include <sndfile.h>

#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Far beyond any shipped clip (about 23 minutes of 48 kHz stereo); guards against a header
// that claims more than the file holds.
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 27;

// Closes the handle on whichever return path is taken, including an exception from the allocation
// below.
struct SoundFile {
    SNDFILE* handle = nullptr;
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

} // namespace

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& clipName) {
    SF_INFO info{};
    SoundFile file;
    file.handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!file.handle) return nullptr;
    // Dividing the limit by the channel count avoids overflow in frames times channels. Stereo
    // allows 67108864 frames, which also keeps the later cast to int in range.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames > kMaxSamples / info.channels) {
        Logger::LogWarning("Audio file " + clipName + " has an unusable format");
        return nullptr;
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file.handle, samples.data(), info.frames);
    // A short read shrinks the buffer: a stereo header claiming 1000 frames with 600 readable
    // leaves 1200 samples and a 600 frame clip.
    if (read < info.frames) samples.resize(static_cast<std::size_t>(read < 0 ? 0 : read) * info.channels);
    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(info.channels));
    auto clip = AudioClip::Create(clipName, frames, info.channels, info.samplerate);
    clip->SetData(samples, 0);
    return clip;
}

} // namespace engine
