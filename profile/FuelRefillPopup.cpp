/*
 * Copies the countdown text from the garage's PlayerFuelInfo every frame and sends the two ways of
 * refilling to the store or the ad manager. OnStart finds the fuel display and fills in the price;
 * OnFrame keeps the time current. Both refill buttons need a connection and otherwise show the
 * connection notice. Neither closes the popup here; only OnClose destroys it.
 */
#include "profile/FuelRefillPopup.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "profile/InAppProducts.h"
#include "profile/InAppRecieptManager.h"
#include "profile/InAppStoreReplies.h"
#include "profile/PlayerFuelInfo.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

FuelRefillPopup::FuelRefillPopup() {
    RegisterMessage("OnBuy", &FuelRefillPopup::OnBuy);
    RegisterMessage("OnWatchAd", &FuelRefillPopup::OnWatchAd);
    RegisterMessage("OnClose", &FuelRefillPopup::OnClose);
}

// A copy registers the messages for itself, so a new message or field has to be added here as well
// as in the default constructor.
FuelRefillPopup::FuelRefillPopup(const FuelRefillPopup& other)
    : engine::Behaviour(other), timeLeftForNextSlot(other.timeLeftForNextSlot), priceLabel(other.priceLabel),
      fuelInfo(other.fuelInfo) {
    RegisterMessage("OnBuy", &FuelRefillPopup::OnBuy);
    RegisterMessage("OnWatchAd", &FuelRefillPopup::OnWatchAd);
    RegisterMessage("OnClose", &FuelRefillPopup::OnClose);
}

std::string FuelRefillPopup::PriceText(const VMPrice* refill) {
    // A price of 25 gems gives "25"; a null price or one of 0 gives an empty text, which OnStart
    // does not write to the label.
    return refill && refill->gems > 0 ? std::to_string(refill->gems) : std::string();
}

void FuelRefillPopup::OnStart() {
    // Looked up before the first mirroring, which reads it; the countdown is then right without
    // waiting for a frame.
    fuelInfo = engine::FindObjectOfType<PlayerFuelInfo>();
    MirrorCountdown();
    const InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store || !priceLabel) return;
    const std::string price = PriceText(InAppStoreReplies::FindPrice(store->ProductPriceFromServer, InAppProducts::fuelRefill));
    if (!price.empty()) priceLabel->SetText(price);
}

void FuelRefillPopup::OnFrame() { MirrorCountdown(); }

void FuelRefillPopup::MirrorCountdown() {
    const PlayerFuelInfo* info = fuelInfo.get();
    if (!info || !info->TimeLeftForNextSlot || !timeLeftForNextSlot) return;
    // No countdown (full, offline): the template's text stays.
    if (const std::string& text = info->TimeLeftForNextSlot->text(); !text.empty()) timeLeftForNextSlot->SetText(text);
}

void FuelRefillPopup::OnBuy() {
    Debug::Log("OnBuy FuelRefill");
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return;
    }
    // Without a store the tap does nothing.
    if (InAppRecieptManager* store = InAppRecieptManager::Instance.get())
        store->BuyFromGems(InAppProducts::fuelRefill, "", nullptr, nullptr);
}

void FuelRefillPopup::OnWatchAd() {
    Debug::Log("OnWatchAd FuelRefill");
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return;
    }
    AdManager::ShowFuelRewardAd();
}

void FuelRefillPopup::OnClose() { engine::Destroy(gameObject()); }

void FuelRefillPopup::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(timeLeftForNextSlot);
    map.Remap(priceLabel);
    map.Remap(fuelInfo);
}
