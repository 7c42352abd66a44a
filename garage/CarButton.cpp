/*
 * Fills a garage list icon and passes its clicks on to the car carousel. Activation starts a
 * routine that calls setInfo at the end of the frame, which picks a reward picture or looks up the
 * car and draws it. A click goes to handler if one is set, otherwise to OnClickCar, which selects
 * the car and half a second later this icon. Presses, drags and clicks also hold back camera drags
 * through the shared rig.
 */
#include "garage/CarButton.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/ui/UITable.h"
#include "garage/CameraRotate.h"
#include "garage/CarIconAtlas.h"
#include "garage/CarInformations.h"
#include "garage/DrawFocuseArea.h"
#include "paint/ProjectorNGUI.h"
#include "profile/InAppProducts.h"
#include "ui/SinglePlayerGUI.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

engine::Ref<CameraRotate> CarButton::r;
engine::Ref<engine::UITable> CarButton::table;
engine::Ref<CarButton> CarButton::lastSelected;
engine::Ref<DrawFocuseArea> CarButton::focusArea;

namespace {

constexpr int kColumns = 4, kRows = 8;

// Removes each "HVN_", searching again from the start after every cut: "HVN_HVN_12" becomes "12".
// The match is case-sensitive.
std::string WithoutHvn(std::string id) {
    for (std::size_t at = id.find("HVN_"); at != std::string::npos; at = id.find("HVN_")) id.erase(at, 4);
    return id;
}

void HoldRotation(float seconds) {
    // Taking the larger value keeps a short hold from cutting a longer one: 0.2 does not replace
    // the 1000 set by a popup.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = std::max(rig->DisableRotating, seconds);
}

} // namespace

CarButton::CarButton() {
    RegisterMessage("OnClick", &CarButton::OnClick);
    RegisterMessage("OnPress", &CarButton::OnPress);
    RegisterMessage("OnDrag", &CarButton::OnDrag);
    RegisterMessage("OnSelectItem", &CarButton::OnSelectItem);
    RegisterMessage("SelectCar", &CarButton::SelectCar);
}

void CarButton::OnStart() {
    // Static, so the first button that finds a rig fills it for all of them.
    if (!r) r = CameraRotate::instance;
    if (!focusArea && r) focusArea = r->focuserObject;
}

void CarButton::OnActivated() { StartRoutine(SetInfoAtEndOfFrame()); }

engine::Routine CarButton::SetInfoAtEndOfFrame() {
    // Waiting lets a CarId or grid assigned later in the activating frame still count.
    co_await engine::WaitForEndOfFrame();
    setInfo();
}

void CarButton::OnDeactivated() {
    // reposition() does nothing unless this flag is set, so it is raised first to force one new
    // layout.
    if (grid1) grid1->reposition = true;
    reposition();
}

void CarButton::reposition() {
    if (!grid1 || !grid1->reposition) return;
    Relayout();
    grid1->reposition = false;
}

void CarButton::Relayout() {
    if (!ownTable_) ownTable_ = GetComponentInParent<engine::UITable>();
    if (ownTable_) ownTable_->Reposition();
}

CarInformations* CarButton::getCarInfo() { return CarIconAtlas::Find(grid.get(), WithoutHvn(CarId), true); }

void CarButton::DrawCar(const CarInformations& car) {
    CarIconAtlas::SetCell(icon.get(), car.IconIndex, kColumns, kRows);
    if (icon) icon->SetTextureColor(CarIconAtlas::Tint(car, grayColor));
}

// The tests run in order and the first match wins. Smoke, NOS, effect and wheel ids match by
// substring, helmets only by the whole id. A wheel id names its own file: "JQS_Wheel_3" loads
// "wheels/jqs_wheel_3".
void CarButton::setInfo() {
    const std::string id = ZDUtiles::ToLower(CarId);
    const bool sibling = GameConfig::bundleIdentifier() == "com.tavrosk.helvane";
    auto picture = [&](const std::string& file) {
        if (!icon) return;
        // Removes the atlas cell DrawCar may have set, which would crop the single picture.
        icon->uv.clear();
        icon->file = file;
        icon->Set();
    };
    const auto& helmets = InAppProducts::_nonConsumablesHelmetsIdentifiers();
    if (id.find(sibling ? "hvn_smoke" : "smoke") != std::string::npos) return picture("Wheel_Win");
    if (id.find(sibling ? "hvn_nos" : "nos") != std::string::npos) return picture("NOS_Win");
    if (id.find(sibling ? "hvn_effect" : "effect") != std::string::npos) return picture("Effect_Reward");
    if (id.find("jqs_wheel_") != std::string::npos) return picture("wheels/" + id);
    if (std::find(helmets.begin(), helmets.end(), id) != helmets.end()) return picture(id);
    CarInformations* car = getCarInfo();
    if (!car) {
        Debug::Log("can not find info " + CarId, gameObject());
        // An unknown car hides its button, and the layout runs after that so the table sees it
        // switched off.
        gameObject()->SetActive(false);
        Relayout();
        return;
    }
    Relayout();
    DrawCar(*car);
}

// If the car is not found, CarId has already changed but the icon keeps its previous picture.
void CarButton::SetCar(const std::string& carId) {
    CarId = carId;
    CarInformations* car = getCarInfo();
    if (!car) {
        Debug::Log("car " + carId + " not found ");
        return;
    }
    DrawCar(*car);
}

void CarButton::OnPress(bool) { HoldRotation(0.2f); }

void CarButton::OnDrag(engine::Vector2) { HoldRotation(0.1f); }

void CarButton::OnClick() {
    if (SinglePlayerGUI::IsOpened() || ProjectorNGUI::EditMode()) return;
    HoldRotation(0.2f);
    if (handler) handler->SendMessage("OnClick", engine::Value(gameObject()), engine::SendMessageOptions::DontRequireReceiver);
    else OnClickCar(CarId);
    // Recorded for both routes, whether a handler took the click or not.
    lastSelected = this;
}

void CarButton::OnClickCar(const std::string& carId) {
    if (!grid) return;
    if (CarInformations* car = CarIconAtlas::Find(grid.get(), WithoutHvn(carId), true)) {
        CarIconAtlas::SetCell(icon.get(), car->IconIndex, kColumns, kRows);
        CarIconAtlas::FollowLock(*car);
        // Skipped when the car is already selected, so the same selection is not forced twice.
        if (grid->Selected() != car->gameObject()) grid->ForceSelected(car->gameObject());
    }
    // Invoked by its registered name, and also when no car was found.
    Invoke("SelectCar", 0.5f);
}

void CarButton::OnSelectItem() {
    HoldRotation(0.2f);
    if (handler) handler->SendMessage("OnSelect", engine::Value(gameObject()), engine::SendMessageOptions::DontRequireReceiver);
}

void CarButton::SelectCar() {
    if (grid1 && grid1->Selected() != gameObject()) grid1->ForceSelected(gameObject());
}

void CarButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Data);
    map.Remap(icon);
    map.Remap(grid);
    map.Remap(handler);
    map.Remap(grid1);
}
