#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->SetName(name);
    c->samples_ = std::max(0, lengthSamples);
    c->channels_ = std::max(1, channels);
    c->frequency_ = std::max(1, frequency);
    c->data_.assign(static_cast<std::size_t>(c->samples_) * c->channels_, 0.0f);
    return c;
}

bool AudioClip::SetData(const std::vector<float>& data, int offset) {
    if (offset < 0) return false;
    std::size_t start = static_cast<std::size_t>(offset) * channels_;
    if (start + data.size() > data_.size()) return false;
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

bool AudioClip::GetData(std::vector<float>& data, int offset) const {
    if (offset < 0) return false;
    std::size_t start = static_cast<std::size_t>(offset) * channels_;
    if (start + data.size() > data_.size()) return false;
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(start), data_.begin() + static_cast<std::ptrdiff_t>(start + data.size()),
              data.begin());
    return true;
}

} // namespace engine
