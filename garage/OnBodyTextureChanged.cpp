/*
 * Swaps materials on parts of a car model when a listed body texture is chosen. ChangeBodyTo runs
 * the matching changes, apply edits the meshes, and getMeshs finds them by name. The renderer list
 * is gathered on demand, so a change may arrive before OnStart.
 */
#include "garage/OnBodyTextureChanged.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/SceneLighting.h"

void OnBodyTextureChanged::OnStart() { CollectRenderers(); }

void OnBodyTextureChanged::CollectRenderers() {
    // Gathering happens once, so children added afterwards are not found. The results are appended
    // to whatever the list already holds.
    if (collected_) return;
    collected_ = true;
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.emplace_back(r);
}

void OnBodyTextureChanged::ChangeBodyTo(const std::string& bodyTexture) {
    // Several changes may list the same texture. They run in list order, so on a shared slot the
    // later one wins.
    for (const Change& change : changes)
        if (change.onChangeTo == bodyTexture) apply(change);
}

void OnBodyTextureChanged::apply(const Change& change) {
    for (engine::MeshRenderer* renderer : getMeshs(change.meshName)) {
        if (change.newMaterial) {
            auto materials = renderer->materials();
            // The slot is checked on each mesh, since their material counts may differ. A bad slot
            // ends this change, and meshes handled before it keep their new material.
            if (change.matIndex < 0 || change.matIndex >= static_cast<int>(materials.size())) {
                Debug::LogException("OnBodyTextureChanged : material slot " + std::to_string(change.matIndex) +
                                        " is out of range on " + renderer->gameObject()->name(),
                                    this);
                return;
            }
            // Each renderer gets its own copy, so editing one mesh's material does not reach the
            // change's template or other meshes.
            materials[static_cast<std::size_t>(change.matIndex)] = std::make_shared<engine::Material>(*change.newMaterial);
            renderer->sharedMaterials = std::move(materials);
        }
        // Comes after the swap so that it works on the new materials; it also runs for a change
        // without a material.
        if (auto* cubemap = renderer->gameObject()->GetComponent<CubemapSetter>()) cubemap->AssignCubemap();
    }
}

std::vector<engine::MeshRenderer*> OnBodyTextureChanged::getMeshs(const std::string& name) {
    CollectRenderers();
    std::vector<engine::MeshRenderer*> found;
    // A substring match, case-sensitive: "door" finds both "door_left" and "reardoor". References
    // that have become null are skipped.
    for (const auto& r : renderers)
        if (engine::MeshRenderer* renderer = r.get(); renderer && renderer->gameObject()->name().find(name) != std::string::npos)
            found.push_back(renderer);
    return found;
}

void OnBodyTextureChanged::RemapReferences(const engine::ReferenceMap& map) { map.Remap(renderers); }
