/*
 * Drives the garage icons and the car buy markers from stored ownership. Both read it at start and
 * again whenever ToggleUnlockButton::UnlocksRefreshed fires. A tap on a locked garage or an
 * unowned car finds the car in the carousel and brings it into view, while an unlocked garage
 * loads its level instead. The carousel reference is static in each class, so the first tap that
 * finds it serves the other instances too.
 */
#include "garage/GarageCarIcon.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "garage/CameraRotate.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/RewardsChecker.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

engine::Ref<UIGridSelected> GarageCarIcon::grid;
engine::Ref<DrawFocuseArea> GarageCarIcon::focusArea;
engine::Ref<UIGridSelected> BuyCarButton::grid;

namespace {

void HoldRotation(float seconds) {
    // Taking the larger value means a short hold never cuts a longer one: a drag asking for 0.1
    // while 0.2 remains leaves 0.2.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = std::max(rig->DisableRotating, seconds);
}

// The entry of carId in the carousel, shown there when it is not yet; none for an unknown car.
CarInformations* ShowCar(UIGridSelected* carousel, const std::string& carId) {
    if (!carousel) return nullptr;
    CarInformations* car = CarIconAtlas::Find(carousel, carId, false);
    if (!car) return nullptr;
    CarIconAtlas::FollowLock(*car);
    // A car that is already selected is not selected again.
    if (carousel->Selected() != car->gameObject()) carousel->ForceSelected(car->gameObject());
    return car;
}

} // namespace

// Without the reward checker's grid, the carousel is found by object names: "_Inst_GarageScene",
// then "carView", then "camera". Any missing step gives null, which the callers here handle.
UIGridSelected* GarageCarousel() {
    if (RewardsChecker* checker = RewardsChecker::instance.get())
        if (checker->carsGrid) return checker->carsGrid.get();
    engine::GameObject* garage = engine::GameObject::Find("_Inst_GarageScene");
    engine::GameObject* view = garage ? ZDUtiles::findChildByName(garage, "carView") : nullptr;
    return view ? ZDUtiles::findChildByName<UIGridSelected>(view, "camera", false) : nullptr;
}

// ---- GarageCarIcon

GarageCarIcon::GarageCarIcon() {
    RegisterMessage("OnClick", &GarageCarIcon::OnClick);
    RegisterMessage("OnPress", &GarageCarIcon::OnPress);
    RegisterMessage("OnDrag", &GarageCarIcon::OnDrag);
}

void GarageCarIcon::OnStart() {
    // Must come before the read below, so that a free garage counts as owned from its first start.
    if (isFree) PlayerPrefsWrapper::SetInt(prefs, 1);
    unlocked = PlayerPrefsWrapper::GetInt(prefs, 0);
    Draw(unlocked != 0);
    // The handler holds a Ref instead of a bare pointer, so it can test whether the icon still
    // exists before calling it.
    engine::Ref<GarageCarIcon> self(this);
    refreshed_ = ToggleUnlockButton::UnlocksRefreshed.Subscribe([self] {
        if (self) self->OnUnlocksRefreshed();
    });
}

void GarageCarIcon::OnDestroyed() { refreshed_ = {}; }

void GarageCarIcon::OnUnlocksRefreshed() {
    const bool owned = PlayerPrefsWrapper::GetInt(prefs, 0) == 1;
    if (owned) unlocked = 1;
    Draw(owned);
}

void GarageCarIcon::Draw(bool owned) {
    if (icon) icon->SetTextureColor(owned ? engine::Color::white() : grayColor);
    if (buyButton) buyButton->SetActive(!owned);
}

void GarageCarIcon::OnPress(bool) { HoldRotation(0.2f); }

void GarageCarIcon::OnDrag(engine::Vector2) { HoldRotation(0.1f); }

void GarageCarIcon::OnClick() {
    const std::string current = NetworkChecker::sceneToLoad();
    Debug::Log("GarageCarIcon onClick NetworkChecker.sceneToLoad: " + current + " -- level: " + level);
    if (unlocked != 0) {
        // Tapping the garage that is already the scene to load does nothing.
        if (current == level) return;
        NetworkChecker::SetSceneToLoad(level);
        ProgressLoadingLevel::loadLevel(level, false);
        return;
    }
    Debug::Log("garage is locked");
    if (cars.empty()) return;
    // Wraps before the index is used. With three cars the taps show 0, 1, 2 and then 0 again: the
    // third tap leaves currentcar at 3, and the next one resets it. The check also covers a list
    // that has become shorter.
    if (currentcar >= static_cast<int>(cars.size())) currentcar = 0;
    selectCar(cars[static_cast<std::size_t>(currentcar)]);
    ++currentcar;
}

void GarageCarIcon::selectCar(const std::string& carId) {
    if (!grid) grid = GarageCarousel();
    CarInformations* car = grid ? CarIconAtlas::Find(grid.get(), carId, false) : nullptr;
    // A car missing from the carousel counts as not locked, so the icon is drawn white and ShowCar
    // then leaves the carousel as it is.
    isLocked = car && CarIconAtlas::LockedByKey(*car);
    if (icon) icon->SetTextureColor(isLocked ? grayColor : engine::Color::white());
    ShowCar(grid.get(), carId);
}

void GarageCarIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(buyButton);
}

// ---- BuyCarButton

BuyCarButton::BuyCarButton() { RegisterMessage("OnClick", &BuyCarButton::OnClick); }

// The carousel entry takes precedence over the stored text. Without an entry, a missing
// "_locked_status" preference defaults to "true", so the car counts as not owned.
bool BuyCarButton::CarOwned() const {
    UIGridSelected* carousel = grid ? grid.get() : GarageCarousel();
    if (CarInformations* car = carousel ? CarIconAtlas::Find(carousel, Car, false) : nullptr) return car->unlocked();
    return PlayerPrefsWrapper::GetString(Car + "_locked_status", "true") == "false";
}

void BuyCarButton::OnStart() {
    Refresh();
    engine::Ref<BuyCarButton> self(this);
    refreshed_ = ToggleUnlockButton::UnlocksRefreshed.Subscribe([self] {
        if (self) self->Refresh();
    });
}

void BuyCarButton::OnDestroyed() { refreshed_ = {}; }

void BuyCarButton::Refresh() {
    unlocked = CarOwned() ? 1 : 0;
    // Works in one direction only: an owned car deactivates the marker's object, and an unowned
    // one leaves its active state unchanged.
    if (unlocked) HideBuyButton();
}

// Only brings the car into view; nothing is bought here.
void BuyCarButton::OnClick() {
    if (unlocked != 0) return;
    if (!grid) grid = GarageCarousel();
    CarInformations* car = grid ? CarIconAtlas::Find(grid.get(), Car, false) : nullptr;
    isLocked = car && CarIconAtlas::LockedByKey(*car);
    ShowCar(grid.get(), Car);
}

void BuyCarButton::HideBuyButton() { gameObject()->SetActive(false); }

// ---- GarageIcon

GarageIcon::GarageIcon() { RegisterMessage("OnClick", &GarageIcon::OnClick); }

void GarageIcon::OnClick() {
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableGUI();
    GuiManager::SetGui("Garages", "");
}
