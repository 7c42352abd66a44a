#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioMixer::ExposeParameter(const std::string& name, float value) {
    if (!SetFloat(name, value)) parameters_.emplace_back(name, value);
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    for (const auto& p : parameters_)
        if (p.first == name) { value = p.second; return true; }
    return false;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    for (auto& p : parameters_)
        if (p.first == name) { p.second = value; return true; }
    return false;
}

} // namespace engine
