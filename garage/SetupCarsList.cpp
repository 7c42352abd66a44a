/*
 * Fills the strip of owned cars, slides the garage panel, and brings the garage back in line after
 * a profile change. The list is built from the carousel's sorted children, and its cars are
 * matched to the buttons by position. The slide remembers the last clip it asked for and picks the
 * other one next. The profile handler finds the car whose name is stored in the preferences and
 * makes the carousel select it.
 */
#include "garage/SetupCarsList.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "garage/CarButton.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "garage/GarageCarIcon.h"
#include "menus/LanguageShells.h"
#include "profile/ProfileNameEntry.h"
#include "ui/UIGridSelected.h"

// ---- SetupCarsList

SetupCarsList::SetupCarsList() {
    RegisterMessage("OnClick", &SetupCarsList::OnClick);
    RegisterMessage("OnSelect", &SetupCarsList::OnSelect);
}

void SetupCarsList::OnStart() {
    MyCars.clear();
    grid = GarageCarousel();
    if (grid && CarsView) {
        for (auto* button : CarsView->GetComponentsInChildren<CarButton>(true)) {
            button->grid = grid;
            button->handler = gameObject();
        }
        // The loop below reads SortedChilds, so the carousel must be sorted first if it has not
        // been yet.
        if (grid->SortedChilds.empty()) grid->CalculatedSorted();
        for (const auto& child : grid->SortedChilds) {
            auto* car = child ? child->gameObject()->GetComponent<CarInformations>() : nullptr;
            // Locked cars are left out rather than stored as gaps, so the visible icons stay next
            // to each other.
            if (car && !CarIconAtlas::LockedByKey(*car)) MyCars.emplace_back(car);
        }
    }
    SetupCars();
}

// Pairs button i with car i. With 3 cars and 5 buttons, buttons 0 to 2 show cars and 3 and 4 are
// hidden; with 7 cars the last two get no icon.
void SetupCarsList::SetupCars() {
    if (!CarsView) return;
    const auto buttons = CarsView->GetComponentsInChildren<CarButton>(true);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CarButton* button = buttons[i];
        if (i < MyCars.size() && MyCars[i]) {
            button->grid = grid;
            button->CarId = MyCars[i]->carID;
            button->handler = gameObject();
            button->gameObject()->SetActive(true);
        } else {
            button->gameObject()->SetActive(false);
        }
    }
}

void SetupCarsList::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(CarsView);
    map.Remap(grid);
    for (auto& car : MyCars) map.Remap(car);
}

// ---- GaragePanelAnimation

engine::Ref<GaragePanelAnimation> GaragePanelAnimation::instance_;

GaragePanelAnimation::GaragePanelAnimation() { RegisterMessage("ToggleAnimation", &GaragePanelAnimation::ToggleAnimation); }

// Searches the scene only while no instance is recorded, which covers a call made before OnCreate
// has run.
GaragePanelAnimation* GaragePanelAnimation::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<GaragePanelAnimation>();
    return instance_.get();
}

void GaragePanelAnimation::ToggleAnimation() {
    // The initial text matches neither clip, so the first toggle plays GarageSlideIn, the second
    // GarageSlideOut, and so on.
    const std::string next = lastAnimationPlayed == "GarageSlideIn" ? "GarageSlideOut" : "GarageSlideIn";
    if (auto* animation = GetComponent<engine::Animation>()) animation->CrossFade(next);
    lastAnimationPlayed = next;
}

void GaragePanelAnimation::OnCreate() { instance_ = this; }

void GaragePanelAnimation::OnDestroyed() {
    // Clears the shared reference only if it still points here, so a newer panel that took it over
    // stays registered.
    if (instance_.get() == this) instance_ = nullptr;
}

// ---- GarageOnProfileChanged

GarageOnProfileChanged::GarageOnProfileChanged() {
    RegisterMessage("OnUserDataChanged", &GarageOnProfileChanged::OnUserDataChanged);
}

void GarageOnProfileChanged::OnStart() { PlayerPrefsWrapper::SetString("ClubEvent", "false"); }

void GarageOnProfileChanged::OnUserDataChanged() {
    if (auto* language = engine::FindObjectOfType<DetectLanguageOnStart>()) language->OnStart();
    if (auto* names = engine::FindObjectOfType<EnterNameChecker>()) names->OnStart();
    UIGridSelected* carousel = GarageCarousel();
    const std::string name = PlayerPrefsWrapper::GetString("car_body_model", "no car");
    for (auto* car : engine::FindObjectsOfType<CarInformations>()) {
        if (car->GetCarName() != name) continue;
        if (!carousel) return;
        // The old selection is told to let go before the new one is forced, so the two steps must
        // stay in this order.
        if (engine::GameObject* old = carousel->Selected())
            old->SendMessage("OnUnSelectItem", engine::SendMessageOptions::DontRequireReceiver);
        carousel->ForceSelected(car->gameObject());
        return;
    }
    // Reached only when no car entry carries the stored name, including the "no car" fallback.
    Debug::LogError(" can not find car " + name);
}
