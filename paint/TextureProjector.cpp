#include "paint/TextureProjector.h"

#include "core/PlayerPrefsWrapper.h"

void TextureProjector::Set(const std::string& snapshot, float resolutionFactor) {
    text = snapshot;
    factor = resolutionFactor;
    ++setCalls;
}

void TextureProjector::Release() { ++releaseCalls; }

std::string TextureProjector::GetLocalTexture(const std::string& key) {
    return PlayerPrefsWrapper::GetString(key + "_projector", "");
}
