/*
 * Compares the device score with the threshold once and destroys the losing set, so the choice
 * cannot be reversed later; a score equal to quality keeps the standard objects.
 */
#include "startup/SetQuality.h"

#include "engine/GameObject.h"
#include "startup/QualityManager.h"

namespace {

void Keep(const std::vector<engine::Ref<engine::GameObject>>& keep, const std::vector<engine::Ref<engine::GameObject>>& drop) {
    for (auto& go : keep)
        if (go) go->SetActive(true);
    for (auto& go : drop)
        if (go) engine::Destroy(go.get());
}

} // namespace

void SetQuality::setQuality() {
    if (QualityManager::DeviceQuality() > quality) Keep(hdObjects, sdObjects);
    else Keep(sdObjects, hdObjects);
}
