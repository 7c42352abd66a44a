#include "paint/TextureProjector.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/NumberText.h"
#include "paint/TextureDecal.h"

std::string TextureProjector::GetBasic() { return ""; }

std::string TextureProjector::GetLocalTexture(const std::string& key) {
    return PlayerPrefsWrapper::GetString(key + "_projector", "");
}

void TextureProjector::Set(const std::string& snapshot, float resolutionFactor) {
    Debug::Log("TextureProjector.Set resolutionFactor is " + engine::NumberText::Format(resolutionFactor));
    customization = snapshot;
    factor = resolutionFactor;
    Load(snapshot);
}

void TextureProjector::Load(const std::string& text) {
    TextureProjectorSnapshot snapshot;
    if (!text.empty() && !snapshot.SetFromString(text)) return;
    lastSaved = std::move(snapshot);
}

void TextureProjector::Clear() {
    Decals.clear();
    materialD.clear();
    materials.clear();
}
