#include "social/DriftClubManager.h"

#include "engine/GameObject.h"

engine::Ref<DriftClubManager> DriftClubManager::registered_;

DriftClubManager* DriftClubManager::instance() {
    if (!registered_) registered_ = engine::FindObjectOfType<DriftClubManager>();
    return registered_.get();
}

void DriftClubManager::OnCreate() { registered_ = this; }

void DriftClubManager::OnDestroyed() {
    if (registered_.get() == this) registered_ = nullptr;
}

void DriftClubManager::ChangeName(const std::string& newName) { lastName = newName; }
