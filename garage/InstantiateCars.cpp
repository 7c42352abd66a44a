/*
 * Puts the garage's cars in place, then hides or highlights entries according to encrypted
 * preferences. The carousel camera is switched off on creation; OnStart clones the line-up, hands
 * it to the camera as nodesParent, hides cars and only then switches the camera on.
 * SelectNewCarAvailable works on the entries still active under that parent, so it belongs after
 * this setup.
 */
#include "garage/InstantiateCars.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/TextSplit.h"
#include "core/ZDUtiles.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "garage/CarInformations.h"
#include "garage/ToggleUnlockButton.h"
#include "ui/UIGridSelected.h"

engine::Ref<InstantiateCars> InstantiateCars::Instance;

namespace {

// Strips blanks at both ends, so " a1 " gives "a1"; text made only of blanks gives an empty
// string.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> TrimmedList(const std::string& list) {
    std::vector<std::string> out;
    for (const auto& part : SplitText(list, ",")) out.push_back(Trim(part));
    return out;
}

} // namespace

void InstantiateCars::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(lineUpTemplate);
    map.Remap(camera);
    map.Remap(unlockButton);
    map.Remap(HideGuiObjects);
    map.Remap(theCars);
}

void InstantiateCars::OnCreate() {
    Instance = this;
    if (camera) camera->gameObject()->SetActive(false);
}

void InstantiateCars::OnDestroyed() {
    // Leaves Instance alone if another object has taken it over.
    if (Instance.get() == this) Instance = nullptr;
}

void InstantiateCars::OnStart() {
    defaultHiddenCars = defaultHiddenCarsAndroid;
    if (lineUpTemplate) {
        engine::GameObject* lineUp = engine::Instantiate(lineUpTemplate.get(), transform());
        // The clone takes the template's exact name, so it can be looked up by that name.
        lineUp->SetName(lineUpTemplate->name());
        theCars = lineUp;
    }
    if (camera) camera->nodesParent = theCars;
    CheckHiddenCars();
    if (camera) camera->gameObject()->SetActive(true);
}

void InstantiateCars::CheckHiddenCars() {
    ++checkHiddenCarsCalls;
    CarInformations::UnlockButton = unlockButton;
    // Starts again from the base list, since OnStart has set it already and repeated calls would
    // otherwise append the same ids again.
    defaultHiddenCars = defaultHiddenCarsAndroid;
    for (CarInformations* car : CarInformations::all) {
        car->HideGuiObjectsIfLocked = HideGuiObjects;
        if (car->defaultHidden) defaultHiddenCars += car->carID + ",";
    }
    if (!defaultHiddenCars.empty()) {
        // Drops the comma left by the loop: "a,b," becomes "a,b". One character goes in any case,
        // so a base list that is not empty has to end in a comma.
        defaultHiddenCars.pop_back();
        Debug::Log("defaultHiddenCars : " + defaultHiddenCars);
    }
    // A stored list replaces the defaults and is not merged with them.
    const std::string hidden = EncryptedPlayerPrefs::GetString("HideCars", defaultHiddenCars);
    Debug::Log("Hide cars : " + hidden);
    if (hidden.empty()) return;
    // Trimming lets a list written as "a, b" match both ids.
    const auto ids = TrimmedList(hidden);
    // Hiding an entry takes it out of the list being walked.
    const std::vector<CarInformations*> entries = CarInformations::all;
    for (CarInformations* car : entries) {
        if (std::find(ids.begin(), ids.end(), car->carID) == ids.end()) continue;
        // The car model is destroyed, but its entry object is only deactivated.
        if (car->carInstance) engine::Destroy(car->carInstance.get());
        car->gameObject()->SetActive(false);
    }
}

void InstantiateCars::SelectNewCarAvailable() {
    ++selectNewCarAvailableCalls;
    std::vector<CarInformations*> entries;
    if (camera && camera->nodesParent)
        for (auto* car : camera->nodesParent->GetComponentsInChildren<CarInformations>())
            if (car->isActiveAndEnabled()) entries.push_back(car);
    const std::string fresh = EncryptedPlayerPrefs::GetString("NewCars", "");
    if (fresh.empty()) return;
    Debug::Log("New cars available : " + fresh);
    // Only the first id is shown: for "a,b" that is a.
    const std::string firstId = TrimmedList(fresh).front();
    // Clears the selected look from all active entries first, so that no earlier choice stays
    // highlighted beside the new one.
    for (CarInformations* car : entries) car->gameObject()->SendMessage("OnUnSelectItem", engine::SendMessageOptions::DontRequireReceiver);
    for (CarInformations* car : entries) {
        if (car->carID != firstId) continue;
        // The camera needs no check here, because entries is filled only when it is set.
        camera->ForceSelected(car->gameObject());
        PlayCarAnim(car->gameObject());
        // Cleared only after a match, so a list whose first car is not among the entries is kept
        // for a later call. The whole list goes, not just the id shown.
        EncryptedPlayerPrefs::SetString("NewCars", "");
        return;
    }
}

void InstantiateCars::PlayCarAnim(engine::GameObject*) {
    Debug::LogError("PlayCarAnim : the arrival animation is switched off");
}

void InstantiateCars::playCarAnim() {
    if (!CarInformations::garageCar) {
        Debug::LogError("garage car is null");
        return;
    }
    PlayCarAnim(CarInformations::garageCar.get());
}

void InstantiateCars::RemoveDeliveryMan(engine::GameObject* selectedCar) {
    if (!selectedCar) return;
    const bool corvanne = engine::SceneManager::GetActiveScene().name() == "MainMenuCorvanne";
    // The scene decides the first prop: "DeliveryHelicopter" in "MainMenuCorvanne", "DeliveryMan"
    // elsewhere. "DeliveryStand" is looked for in both cases, and a missing prop is passed over.
    for (const char* prop : {corvanne ? "DeliveryHelicopter" : "DeliveryMan", "DeliveryStand"})
        if (auto* found = ZDUtiles::findChildByName(selectedCar, prop)) engine::Destroy(found);
}
