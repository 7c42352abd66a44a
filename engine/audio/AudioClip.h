#pragma once
// A sound: its length and format, with samples when it was made from data.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    // A clip of lengthSamples frames (per channel) at frequency Hz, silent until data is set.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);

    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Interleaved samples from offsetSamples; false when they do not fit.
    bool SetData(const std::vector<float>& data, int offsetSamples);
    bool GetData(std::vector<float>& data, int offsetSamples) const;
    // The interleaved samples themselves (samples() x channels()), for the mixer.
    const float* rawData() const { return data_.empty() ? nullptr : data_.data(); }

    // Clips made in code: a sine tone and a burst of white noise (fixed seed), mono.
    static std::shared_ptr<AudioClip> Tone(const std::string& name, float hz, float seconds, int frequency = 44100,
                                           float amplitude = 0.5f);
    static std::shared_ptr<AudioClip> NoiseBurst(const std::string& name, float seconds, int frequency = 44100,
                                                 float amplitude = 0.5f);

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

} // namespace engine
