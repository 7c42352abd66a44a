/*
 * Finds the scene's button group on demand and presses one of its buttons. The lookup is cached
 * and repeated only while the reference is empty.
 */
#include "car/vehicle/SpecialActionGroup.h"

#include "engine/GameObject.h"

engine::Ref<SpecialActionGroup> SpecialActionGroup::instance_;

SpecialActionGroup* SpecialActionGroup::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<SpecialActionGroup>();
    return instance_.get();
}

void SpecialActionGroup::FireActiveAction() {
    for (const auto& button : specialbuttons) {
        engine::GameObject* g = button.get();
        if (!g || !g->activeInHierarchy()) continue;
        g->SendMessage("OnPress", engine::Value(true));
        // Stops after one press, so list order decides between several active buttons.
        return;
    }
}

void SpecialActionGroup::OnDestroyed() {
    // A different group already cached stays in place.
    if (instance_.get() == this) instance_ = nullptr;
}

void SpecialActionGroup::RemapReferences(const engine::ReferenceMap& map) { map.Remap(specialbuttons); }
