/*
 * Builds sound clips in memory, either silent or filled with a generated tone or noise, and copies
 * blocks of samples in and out. Create fixes the size of the buffer at frames times channels, and
 * the other methods work within that size. Offsets count frames, while the vectors hold
 * interleaved samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->SetName(name);
    // A negative length becomes an empty clip, and channels and frequency are at least 1, so later
    // divisions by the frequency cannot hit zero.
    c->samples_ = std::max(0, lengthSamples);
    c->channels_ = std::max(1, channels);
    c->frequency_ = std::max(1, frequency);
    c->data_.assign(static_cast<std::size_t>(c->samples_) * c->channels_, 0.0f);
    return c;
}

bool AudioClip::SetData(const std::vector<float>& data, int offset) {
    if (offset < 0) return false;
    // Frame offsets become sample indexes here: offset 100 in a stereo clip starts at sample 200.
    // A block that does not fit is refused whole, with nothing written.
    std::size_t start = static_cast<std::size_t>(offset) * channels_;
    if (start + data.size() > data_.size()) return false;
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

// The size of data on entry decides how many samples are read, so the caller must resize it first;
// an empty vector copies nothing.
bool AudioClip::GetData(std::vector<float>& data, int offset) const {
    if (offset < 0) return false;
    std::size_t start = static_cast<std::size_t>(offset) * channels_;
    if (start + data.size() > data_.size()) return false;
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(start), data_.begin() + static_cast<std::ptrdiff_t>(start + data.size()),
              data.begin());
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Tone(const std::string& name, float hz, float seconds, int frequency,
                                           float amplitude) {
    const int frames = std::max(0, static_cast<int>(std::lround(seconds * frequency)));
    auto c = Create(name, frames, 1, frequency);
    // Phase advance per frame in radians, about 0.0627 for 440 Hz at 44100. It is kept in double
    // so that the error stays small over long tones.
    const double w = 2.0 * 3.14159265358979323846 * hz / c->frequency_;
    for (int i = 0; i < frames; ++i) c->data_[i] = amplitude * static_cast<float>(std::sin(w * i));
    return c;
}

std::shared_ptr<AudioClip> AudioClip::NoiseBurst(const std::string& name, float seconds, int frequency, float amplitude) {
    const int frames = std::max(0, static_cast<int>(std::lround(seconds * frequency)));
    auto c = Create(name, frames, 1, frequency);
    // The xorshift steps below would stay at zero forever from a zero state, so the seed must not
    // be zero.
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 0; i < frames; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1 before scaling: 2147483648 gives 0 and 1073741824
        // gives -0.5.
        c->data_[i] = amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return c;
}

} // namespace engine
