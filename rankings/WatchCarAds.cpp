/*
 * Keeps the watch button in step with the lock panel: a loop started on activation takes the
 * panel's current car and passes it to OnSelectCarItem, which can also be called directly. That
 * method puts the button's holder back at its stored position before deciding, and SetState moves
 * it to positionOffset only when the button is to show. A tap uses currentCar, which is stored
 * only for a locked car while a video is available.
 */
#include "rankings/WatchCarAds.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/InstantiateCars.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/GameData.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/UITextureDynamic.h"

engine::Ref<WatchCarAds> WatchCarAds::_instance;

WatchCarAds* WatchCarAds::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<WatchCarAds>(true);
    return _instance.get();
}

WatchCarAds::WatchCarAds() { RegisterMessage("onWatchClick", &WatchCarAds::onWatchClick); }

// The button's parent is what gets moved, so anything else under that parent moves along with it.
engine::Transform* WatchCarAds::Holder() const { return button ? button->transform()->parent() : nullptr; }

void WatchCarAds::OnCreate() {
    _instance = this;
    toggleUnlock = engine::FindObjectOfType<ToggleUnlockButton>(true);
    if (engine::Transform* holder = Holder()) buyButtonInitialPos = holder->localPosition();
}

void WatchCarAds::OnDestroyed() {
    if (_instance.get() == this) _instance = nullptr;
}

void WatchCarAds::OnActivated() { StartRoutine(CheckLoop()); }

engine::Routine WatchCarAds::CheckLoop() {
    for (;;) {
        // Checking before waiting brings the button up to date at activation instead of one
        // interval later.
        CheckForAds();
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}

void WatchCarAds::OnSelectCarItem(CarInformations* car) {
    if (!toggleUnlock) {
        toggleUnlock = engine::FindObjectOfType<ToggleUnlockButton>(true);
        if (engine::Transform* holder = Holder()) buyButtonInitialPos = holder->localPosition();
    }
    if (engine::Transform* holder = Holder()) holder->SetLocalPosition(buyButtonInitialPos);
    if (!car) return;
    if (!car->unlocked()) {
        if (!AdManager::isVideoAdAvailable()) {
            // currentCar keeps its former value here; a later check by the loop can show the
            // button again once a video is available.
            SetState(false);
            return;
        }
        NetworkChecker* checker = NetworkChecker::Instance();
        if (!checker) return;
        currentCar = car;
        const auto config = checker->GetProductConfigById(car->carID);
        int watched = 0;
        if (GameData* profile = GameData::Current()) {
            const auto it = profile->ad_video_watched_cars.find(car->carID);
            // A negative stored count is treated as 0, which keeps the label and the bar from
            // going below zero.
            if (it != profile->ad_video_watched_cars.end()) watched = std::max(0, it->second);
        }
        // The test for a positive maxAdCount also protects the division below. With 3 of 5 videos
        // watched the label reads "3/5" and the bar gets 300 / 5 = 60; at 5 of 5 the code falls
        // through and hides the button.
        if (config && config->maxAdCount > 0 && watched < config->maxAdCount) {
            if (buttonLabel) buttonLabel->SetText(std::to_string(watched) + "/" + std::to_string(config->maxAdCount));
            if (progressBar) progressBar->progress = watched * 100 / config->maxAdCount;
            SetState(true);
            return;
        }
    }
    if (button) button->SetActive(false);
}

void WatchCarAds::SetState(bool enable) {
    if (!button) return;
    button->SetActive(enable);
    // Hiding ends here and leaves position and labels alone; the steps below only prepare a button
    // that is to be seen.
    if (!enable) return;
    if (engine::Transform* holder = Holder()) holder->SetLocalPosition(positionOffset);
    if (auto* collider = button->GetComponent<engine::UIBoxCollider>()) collider->SetEnabled(true);
    if (adsNotLabel) adsNotLabel->gameObject()->SetActive(false);
    if (descriptionLabel) descriptionLabel->gameObject()->SetActive(true);
    if (engine::Transform* icon = button->transform()->Find("icon"))
        if (auto* picture = icon->gameObject()->GetComponent<UITextureDynamic>()) picture->SetFile("restore");
}

void WatchCarAds::CheckForAds() {
    if (!toggleUnlock) toggleUnlock = engine::FindObjectOfType<ToggleUnlockButton>(true);
    if (toggleUnlock && toggleUnlock->currentCar) OnSelectCarItem(toggleUnlock->currentCar.get());
    else SetState(false);
}

void WatchCarAds::onWatchClick() {
    if (!currentCar) return;
    InstantiateCars::RemoveDeliveryMan(currentCar->gameObject());
    AdManager::ShowAdPlaylist(currentCar->carID);
}

void WatchCarAds::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(button);
    map.Remap(buttonLabel);
    map.Remap(descriptionLabel);
    map.Remap(adsNotLabel);
    map.Remap(progressBar);
    map.Remap(currentCar);
    map.Remap(toggleUnlock);
}
