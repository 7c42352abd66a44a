/*
 * Decides for each selected car whether the share button appears, and handles its tap. A selection
 * hides the button first and shows it again only when the product has a config without videos to
 * watch, the car or its selected livery is not yet owned, and shares are still missing. The tap
 * works out the product key again from the remembered car, so it follows a livery changed since
 * the selection.
 */
#include "rankings/ShareCar.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/LiveryManager.h"
#include "garage/ToggleUnlockButton.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/ShareLink.h"
#include "startup/NetworkChecker.h"

namespace {
engine::Ref<ShareCar> gInstance;
}

ShareCar::ShareCar() { RegisterMessage("onShareClick", &ShareCar::onShareClick); }

ShareCar* ShareCar::Instance() {
    if (!gInstance) gInstance = engine::FindObjectOfType<ShareCar>(true);
    return gInstance.get();
}

void ShareCar::OnCreate() {
    gInstance = this;
    if (!toggleUnlock) toggleUnlock = engine::FindObjectOfType<ToggleUnlockButton>(true);
}

void ShareCar::OnDestroyed() {
    // Another instance may have taken the slot in its own OnCreate, so it is cleared only while it
    // still points here.
    if (gInstance.get() == this) gInstance = nullptr;
}

std::string ShareCar::CarKey(const CarInformations& car) {
    LiveryManager* liveries = LiveryManager::Instance.get();
    const Livery* livery = liveries ? liveries->GetSelectedCarLivery(car.carID) : nullptr;
    return livery && !livery->Basic() ? livery->uniqueId() : car.carID;
}

void ShareCar::SetButton(bool on) {
    if (!button) return;
    if (!on) {
        button->SetActive(false);
        return;
    }
    button->SetActive(true);
    if (auto* collider = button->GetComponent<engine::UIBoxCollider>()) collider->SetEnabled(true);
    if (descriptionLabel) descriptionLabel->SetActive(true);
}

void ShareCar::OnSelectCarItem(CarInformations* car) {
    SetButton(false);
    NetworkChecker* checker = NetworkChecker::Instance();
    if (!car || !checker) return;
    const std::string key = CarKey(*car);
    // A missing config passes the next test and stops the method further down, after currentCar
    // has been set.
    const auto config = checker->GetProductConfigById(key);
    if (config && config->maxAdCount > 0) return;   // earned by videos instead
    LiveryManager* liveries = LiveryManager::Instance.get();
    const Livery* livery = liveries ? liveries->GetSelectedCarLivery(car->carID) : nullptr;
    // Both parts must be owned: an unlocked car with an unbought livery still counts as not owned,
    // and without a livery the car's lock decides alone.
    const bool owned = (!livery || livery->Purchased()) && !car->isLocked;
    if (owned) return;
    currentCar = car;
    int shares = 0;
    if (GameData* profile = GameData::Current()) {
        const auto it = profile->share_clicked.find(key);
        if (it != profile->share_clicked.end()) shares = it->second;
    }
    // With 2 of 5 shares made the label reads "2/5" and the bar gets 200 / 5 = 40; at 5 of 5 the
    // button stays hidden.
    if (!config || shares >= config->maxShareCount) return;
    if (buttonLabel) buttonLabel->SetText(std::to_string(shares) + "/" + std::to_string(config->maxShareCount));
    if (progressBar) progressBar->progress = shares * 100 / config->maxShareCount;
    SetButton(true);
}

void ShareCar::onShareClick() {
    if (!currentCar) {
        Debug::LogError("No car selected");
        return;
    }
    Debug::Log("Share is clicked");
    const std::string key = CarKey(*currentCar);
    const std::string link = ShareLink(key);
    Debug::Log("Share button clicked ...");
    platform::ShareContent content;
    content.text = kShareText;
    content.url = link;
    platform::ShareSheet::Share(content, [](platform::ShareResultState result, const std::string& app) {
        Debug::Log(std::string("Share result: ") + platform::ShareSheet::ResultName(result) + ", selected app: " + app);
    });
    GameData::Share(key);
}

void ShareCar::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(button);
    map.Remap(buttonLabel);
    map.Remap(descriptionLabel);
    map.Remap(progressBar);
    map.Remap(currentCar);
    map.Remap(toggleUnlock);
    map.Remap(adsNotLabel);
}
