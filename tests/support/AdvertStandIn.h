#pragma once
// The run's advert manager over a fresh video stand-in with a video ready, for tests of the
// screens that offer videos.
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "platform/RewardedVideo.h"
#include "rankings/AdManager.h"

inline AdManager* StartAdverts(bool firstExitSeen = true) {
    platform::RewardedVideo::ResetForTests();
    AdManager::VideoAdCount = 0;
    auto* manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    platform::RewardedVideo::ReadyNow();
    if (firstExitSeen) engine::PlayerPrefs::SetInt("FirstTimeNoAd", 1);
    return manager;
}
