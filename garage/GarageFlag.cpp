/*
 * Loads a country's flag picture and puts it on the material of this object's renderer, keeping
 * the old picture if loading fails.
 */
#include "garage/GarageFlag.h"

#include "core/Debug.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

void GarageFlag::ChangeFlagTo(const std::string& country) {
    // Expects the bare code: "fr" loads "flag_fr".
    auto picture = engine::Resources::Load<engine::Texture2D>("theme1/HD/flags/flag_" + country);
    if (!picture) {
        Debug::LogError("Can not find flag " + country, this);
        return;
    }
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    renderer->sharedMaterial()->SetMainTexture(picture);
}
