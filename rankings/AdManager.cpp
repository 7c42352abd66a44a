#include "rankings/AdManager.h"

#include "core/Debug.h"

engine::Ref<AdManager> AdManager::Instance;

void AdManager::Init() {
    Debug::Log("AdManager Init start");
    ++initCalls;
}

void AdManager::OnCreate() { Instance = this; }

void AdManager::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void AdManager::ShowPlayGameAd() { ++showPlayGameAdCalls; }
void AdManager::ShowNosRewardAd() { ++showNosRewardAdCalls; }
