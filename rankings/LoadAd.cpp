/*
 * Keeps an advert button's icons and touch area in step with whether a video can be watched. A
 * loop started on activation polls the advert manager, and the two icons and the collider change
 * only when the result does. A click then acts by reward type. The exit video button works across
 * frames instead: the press notes that a video opened, and the frame handler sends the click
 * message after it closes.
 */
#include "rankings/LoadAd.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/ui/UIBoxCollider.h"
#include "platform/RewardedVideo.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "ui/GuiManager.h"

namespace {

// False without a profile, so a coin click does nothing then. CheckForAds tests for the profile
// separately and does not disable the button for lack of one.
bool UnderCoinLimit() {
    GameData* profile = GameData::Current();
    return profile && profile->CoinAdsCount < AdManager::MaxCoinAdsPerDay;
}

} // namespace

LoadAd::LoadAd() { RegisterMessage("OnClick", &LoadAd::OnClick); }

void LoadAd::OnStart() {
    if (!enableIcon || !disableIcon || !collider) Debug::LogError("LoadAd : check all parameters must be not null....");
}

void LoadAd::OnActivated() { StartRoutine(CheckLoop()); }

// The wait comes before the check, so after activation the button keeps its current look for the
// first two seconds.
engine::Routine LoadAd::CheckLoop() {
    for (;;) {
        co_await engine::WaitForSeconds(kCheckSeconds);
        CheckForAds();
    }
}

void LoadAd::CheckForAds() {
    if (!AdManager::isVideoAdAvailable()) {
        Disable();
        return;
    }
    if (rewardType == AdRewardType::Coins && GameData::Current() && !UnderCoinLimit()) {
        Disable();
        return;
    }
    Enable();
}

void LoadAd::Apply(bool usable) {
    if (enableIcon) enableIcon->SetActive(usable);
    if (disableIcon) disableIcon->SetActive(!usable);
    if (collider) collider->SetEnabled(usable);
}

// Both flags start false, meaning undecided, so the first call to either Enable or Disable applies
// its state; repeats return early.
void LoadAd::Enable() {
    if (enable) return;
    enable = true;
    disable = false;
    Apply(true);
}

void LoadAd::Disable() {
    if (disable) return;
    disable = true;
    enable = false;
    Apply(false);
}

void LoadAd::OnClick() {
    switch (rewardType) {
    case AdRewardType::Coins:
        // Checked again here because the last poll may be up to two seconds old.
        if (!UnderCoinLimit()) return;
        if (AdManager::Instance) AdManager::Instance->Reset();
        AdManager::ShowCoinsRewardAd();
        return;
    case AdRewardType::Nos:
        if (auto* dialog = GuiManager::ShowFreeNos()) GuiManager::SetGui(dialog, "");
        return;
    case AdRewardType::Fuel:
        return;
    }
}

void LoadAd::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(enableIcon);
    map.Remap(disableIcon);
    map.Remap(collider);
}

LoadFullScreenAd::LoadFullScreenAd() {
    RegisterMessage("OnPress", &LoadFullScreenAd::OnPress);
    RegisterMessage("OnClick", &LoadFullScreenAd::OnClick);
}

void LoadFullScreenAd::OnPress(bool isPressed) {
    if (!isPressed || platform::RewardedVideo::IsShowing()) return;
    AdManager::ShowGameExitAd();
    // The call may open nothing, so the flag follows what is really showing; without a video the
    // ordinary release gives the click.
    awaitingClick = platform::RewardedVideo::IsShowing();
}

void LoadFullScreenAd::OnClick() { awaitingClick = false; }

void LoadFullScreenAd::OnFrame() {
    if (!awaitingClick || platform::RewardedVideo::IsShowing()) return;
    if (engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0) return;
    // Reaches this component's own OnClick too, which clears awaitingClick and so stops the
    // message repeating on the next frame.
    gameObject()->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

void AdvertisingPlugins::Activate(bool flag) {
    for (auto& plugin : adsPlugins) {
        if (!plugin) continue;
        plugin->SetActive(flag);
        Debug::Log("Activate " + plugin->name() + ", " + (flag ? "True" : "False"));
    }
}

void AdvertisingPlugins::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& plugin : adsPlugins) map.Remap(plugin);
}
