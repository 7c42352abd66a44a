/*
 * Switches image effects by their index in one list and keeps the menu items' selection in step. A
 * menu tap goes from the item overload to the id overload, which clears the earlier effect, turns
 * the new one on and records it in lastId. ToggleFilter acts on one entry and leaves both lastId
 * and the items alone.
 */
#include "race_view/cameras/EffectsManager.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/ImageEffect.h"
#include "race_view/cameras/EffectsItem.h"

engine::Ref<EffectsManager> EffectsManager::instance_;

EffectsManager* EffectsManager::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<EffectsManager>();
    return instance_.get();
}

void EffectsManager::OnCreate() { instance_ = this; }

void EffectsManager::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

void EffectsManager::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& f : fects) map.Remap(f);
}

engine::ImageEffect* EffectsManager::Filter(int id) const {
    if (id < 0 || id >= static_cast<int>(fects.size())) return nullptr;
    return fects[static_cast<std::size_t>(id)].get();
}

void EffectsManager::UnselectItems() {
    for (EffectsItem* item : engine::FindObjectsOfType<EffectsItem>()) item->Select(false);
}

void EffectsManager::EnableFilter(EffectsItem* item) {
    const int id = item ? item->id : -1;
    // Must come before the selection loop: the id overload unselects every item through Reset. A
    // null item travels as id -1, which switches nothing on.
    const bool on = EnableFilter(id);
    for (EffectsItem* other : engine::FindObjectsOfType<EffectsItem>()) other->Select(other == item && on);
}

bool EffectsManager::EnableFilter(int id) {
    Reset();
    // Second tap on the same id: with lastId 5, Reset has already switched entry 5 off, so only
    // the record is cleared.
    if (id == lastId) {
        lastId = -1;
        return false;
    }
    engine::ImageEffect* filter = Filter(id);
    if (id < 0 || id >= static_cast<int>(fects.size())) return false;
    if (filter) filter->SetEnabled(true);
    lastId = id;
    return true;
}

void EffectsManager::Reset() {
    for (std::size_t i = 0; i < fects.size(); ++i) {
        // Entries 3 and 8 keep their state here, so a menu change does not disturb them.
        if (static_cast<int>(i) == kFocus || static_cast<int>(i) == kBlur) continue;
        if (fects[i]) fects[i]->SetEnabled(false);
    }
    UnselectItems();
}

void EffectsManager::ToggleFilter(int id, bool state) {
    if (id < 0 || id >= static_cast<int>(fects.size())) {
        Debug::LogError("EffectsManager : no filter " + std::to_string(id) + " among " + std::to_string(fects.size()));
        return;
    }
    if (engine::ImageEffect* filter = Filter(id)) filter->SetEnabled(state);
}

void EffectsManager::ResetAll() {
    for (auto& f : fects)
        if (f) f->SetEnabled(false);
    UnselectItems();
}
