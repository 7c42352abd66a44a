/*
 * Steps through a list of textures at a set rate: StartEffect checks the references, takes the
 * material and shows the first frame, then OnFrame swaps the texture whenever the computed index
 * changes.
 */
#include "car/vehicle/AnimateTexture.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void AnimateTexture::StartEffect() {
    engine::Renderer* r = myRenderer.get();
    if (!r) {
        Debug::LogError("no Renderer is assigned", this);
        SetEnabled(false);
        return;
    }
    if (textures.empty()) {
        Debug::LogError("no textures are assigned", this);
        SetEnabled(false);
        return;
    }
    material = r->material();
    propertyId = textureName;
    elapsed = 0.0f;
    _lastIndex = 0;
    if (material) material->SetTexture(propertyId, textures[0]);
}

void AnimateTexture::OnFrame() {
    if (!material || textures.empty()) return;
    elapsed += engine::Time::deltaTime();
    const float frames = static_cast<float>(textures.size());
    // At 10 fps an elapsed 0.25 s gives 2.5, floored to frame 2; with four textures 0.45 s gives
    // 4, which wraps to 0. Negative values are held at 0.
    const int index = static_cast<int>(std::fmod(std::floor(std::max(0.0f, elapsed * fps)), frames));
    if (index == _lastIndex) return;
    _lastIndex = index;
    material->SetTexture(propertyId, textures[static_cast<std::size_t>(index)]);
    // Restarting the clock at the wrap keeps elapsed small, so adding short frame times stays
    // precise.
    if (index == 0) elapsed = engine::Time::deltaTime();
}

void AnimateTexture::RemapReferences(const engine::ReferenceMap& map) { map.Remap(myRenderer); }
