#pragma once
// An audio mixer asset: named float parameters exposed for scripts. It routes no sound yet.
#include <string>
#include <utility>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class AudioMixer : public Asset {
public:
    // Adds the parameter, or sets it when it exists.
    void ExposeParameter(const std::string& name, float value);
    // False (out untouched) for a name that is not exposed.
    bool GetFloat(const std::string& name, float& value) const;
    bool SetFloat(const std::string& name, float value);

private:
    std::vector<std::pair<std::string, float>> parameters_;
};

} // namespace engine
