#include "social/DriftClubUIHandler.h"

#include "engine/GameObject.h"

engine::Ref<DriftClubUIHandler> DriftClubUIHandler::instance_;

DriftClubUIHandler* DriftClubUIHandler::instance() { return instance_.get(); }

void DriftClubUIHandler::OnCreate() { instance_ = this; }

void DriftClubUIHandler::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

void DriftClubUIHandler::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& page : pages) map.Remap(page);
}

void DriftClubUIHandler::DisableAll() {
    for (auto& page : pages)
        if (auto* go = page.get()) go->SetActive(false);
}

void DriftClubUIHandler::Refresh() { ++refreshes; }

bool DriftClubUIHandler::AllPagesHidden() const {
    for (const auto& page : pages)
        if (auto* go = page.get(); go && go->activeSelf()) return false;
    return true;
}
