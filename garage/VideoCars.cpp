/*
 * Builds the list of locked cars that rewarded videos can unlock, and runs the garage button and
 * the screen that offer them. The static list VideoCars is the link between the two: the button
 * fills it when it starts, and the screen copies it into its icons when it starts, so the button
 * has to run first. UnlockCar takes a car out of the list and switches the button off once nothing
 * is left. Opening the screen disables the camera rig's GUI, and closing it enables that GUI
 * again.
 */
#include "garage/VideoCars.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "garage/GarageCarIcon.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {
constexpr float kScreenHold = 1000.0f;
}

// ---- VideoCarsButton

std::vector<engine::Ref<CarInformations>> VideoCarsButton::VideoCars;
engine::Ref<VideoCarsButton> VideoCarsButton::instance;

VideoCarsButton::VideoCarsButton() { RegisterMessage("OnClick", &VideoCarsButton::OnClick); }

// Looks the button up by name only while the cached reference is unset. The result is null when
// the scene object, its child or the component is absent, so callers must check it.
VideoCarsButton* VideoCarsButton::Instance() {
    if (instance) return instance.get();
    engine::GameObject* scene = engine::GameObject::Find("_Inst_GarageScene");
    if (!scene) {
        Debug::LogError("VideoCarsButton instance is null!!!");
        return nullptr;
    }
    if (engine::Transform* button = scene->transform()->Find("Button(videoCars)"))
        instance = button->gameObject()->GetComponent<VideoCarsButton>();
    return instance.get();
}

std::string VideoCarsButton::ProductId(const CarInformations& car) {
    return GameConfig::bundleIdentifier() == "com.tavrosk.helvane" ? "HVN_" + car.carID : car.carID;
}

void VideoCarsButton::OnStart() {
    instance = this;
    BuildList();
}

void VideoCarsButton::BuildList() {
    // Without product configurations no car can qualify, so the button goes dark and the method
    // returns before the list is touched.
    const NetworkChecker* checker = NetworkChecker::instance.get();
    const char* missing = !checker                                  ? "NetworkChecker.Instance == null"
                          : checker->productConfigurations.empty() ? "NetworkChecker.Instance.productConfigurations.Count == 0"
                                                                   : nullptr;
    if (missing) {
        Debug::Log(missing);
        SetState(false);
        return;
    }
    // The list is static and outlives a single build; clearing it first keeps a rebuild from
    // adding the same cars twice.
    VideoCars.clear();
    if (engine::GameObject* scene = engine::GameObject::Find("_Inst_GarageScene")) {
        if (engine::Transform* camera = scene->transform()->Find("carView/camera")) grid = camera->gameObject()->GetComponent<UIGridSelected>();
    }
    if (UIGridSelected* carousel = grid.get()) {
        if (carousel->SortedChilds.empty()) carousel->CalculatedSorted();
        for (const auto& child : carousel->SortedChilds) {
            auto* car = child ? child->gameObject()->GetComponent<CarInformations>() : nullptr;
            // The default "true" makes a car with no saved status count as locked, so only a
            // stored value other than "true" leaves it out.
            if (!car || PlayerPrefsWrapper::GetString(car->carName + "_locked_status", "true") != "true") continue;
            // Only a car videos unlock: one earned by sharing has no video count.
            const auto config = checker->GetProductConfigById(ProductId(*car));
            if (config && config->maxAdCount > 0) VideoCars.emplace_back(car);
        }
    }
    if (VideoCars.empty()) {
        Debug::Log("VideoCars.Count == 0");
        SetState(false);
    }
}

void VideoCarsButton::SetState(bool on) {
    if (auto* box = GetComponentInChildren<engine::UIBoxCollider>(true)) box->SetEnabled(on);
    for (auto* t : GetComponentsInChildren<engine::Transform>(true))
        if (t->name() == "icon")
            if (auto* picture = t->gameObject()->GetComponent<UITextureDynamic>()) picture->SetFile(on ? "freecar" : "freecar_d");
}

void VideoCarsButton::OnClick() {
    CameraRotate* rig = CameraRotate::instance.get();
    if (rig) rig->DisableGUI();
    GuiManager::SetGui("VideoCars", "");
    if (rig) rig->DisableRotating = kScreenHold;
}

void VideoCarsButton::UnlockCar(const std::string& carId) {
    // Matches the plain car id, not the prefixed product id. Dead references go as well, so the
    // empty test counts only live cars: a list of one dead entry and car A is empty after
    // UnlockCar("A").
    std::erase_if(VideoCars, [&](const engine::Ref<CarInformations>& car) { return !car || car->carID == carId; });
    if (VideoCars.empty() && instance) {
        Debug::Log("VideoCars.Count == 0 && Instance != null");
        instance->SetState(false);
    }
}

void VideoCarsButton::OnDestroyed() {
    VideoCars.clear();
    // Another button may have taken over the reference in its own OnStart; only the current holder
    // clears it.
    if (instance.get() == this) instance = nullptr;
}

void VideoCarsButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(grid); }

// ---- VideoCars

VideoCars::VideoCars() {
    RegisterMessage("OnClick", &VideoCars::OnClick);
    RegisterMessage("OnSelect", &VideoCars::OnSelect);
    RegisterMessage("destroy", &VideoCars::destroy);
}

void VideoCars::OnStart() {
    grid = GarageCarousel();
    if (CarsView)
        for (auto* button : CarsView->GetComponentsInChildren<CarButton>(true)) {
            button->grid = grid;
            button->handler = gameObject();
        }
    SetupCars();
}

void VideoCars::SetupCars() {
    if (!CarsView) return;
    const auto buttons = CarsView->GetComponentsInChildren<CarButton>(true);
    // Advances separately from the buttons so that dead references leave no gap. With A, a dead
    // entry and B over three buttons, the first shows A, the second B and the third is hidden.
    // Cars beyond the number of buttons are not shown.
    std::size_t next = 0;
    for (CarButton* button : buttons) {
        while (next < VideoCarsButton::VideoCars.size() && !VideoCarsButton::VideoCars[next]) ++next;
        if (next < VideoCarsButton::VideoCars.size()) {
            // CarId has to be set before setInfo, which takes no argument and is called on the
            // button itself.
            button->CarId = VideoCarsButton::VideoCars[next++]->carID;
            button->gameObject()->SetActive(true);
            button->setInfo();
        } else {
            button->gameObject()->SetActive(false);
        }
    }
}

void VideoCars::OnClick(engine::GameObject* icon) {
    if (auto* button = icon ? icon->GetComponent<CarButton>() : nullptr) button->OnClickCar(button->CarId);
    // Runs even when the icon carries no CarButton, so a click closes the screen either way.
    Invoke("destroy", 0.1f);
}

void VideoCars::destroy() {
    engine::Destroy(gameObject());
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->EnableGUI();
}

void VideoCars::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(CarsView);
    map.Remap(grid);
}
