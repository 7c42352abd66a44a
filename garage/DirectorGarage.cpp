#include "garage/DirectorGarage.h"

#include "engine/GameObject.h"

engine::Ref<DirectorGarage> DirectorGarage::instance;

void DirectorGarage::Open() { isOpen = true; }

void DirectorGarage::OnCreate() { instance = this; }

void DirectorGarage::OnDestroyed() {
    // The garage interface hidden on the way in comes back.
    for (auto& go : enableGui)
        if (go) go->SetActive(true);
    if (instance.get() == this) instance = nullptr;
}

void DirectorGarage::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& go : enableGui) map.Remap(go);
}
