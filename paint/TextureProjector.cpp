#include "paint/TextureProjector.h"

std::string TextureProjector::GetBasic() { return "basic"; }

void TextureProjector::Set(const std::string& snapshot, float resolutionFactor) {
    customization = snapshot;
    factor = resolutionFactor;
}
