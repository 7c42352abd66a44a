#include "paint/TextureProjector.h"

#include "core/PlayerPrefsWrapper.h"

std::string TextureProjector::GetBasic() { return "basic"; }

std::string TextureProjector::GetLocalTexture(const std::string& key) {
    return PlayerPrefsWrapper::GetString(key + "_projector", "");
}

void TextureProjector::Set(const std::string& snapshot, float resolutionFactor) {
    customization = snapshot;
    factor = resolutionFactor;
}
