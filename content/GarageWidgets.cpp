/*
 * Connects the garage's interface to the player's profile, the server clients and the screens that
 * open above it. Some parts react to messages, such as a click or changed user data; others poll
 * each frame and act only when a state changes. GarageOnlineClients waits for the server
 * configuration and then creates the store object together with GarageBalanceSync, which does its
 * own waiting. GarageInterfaceSwitch and GarageInterfaceReturn both watch
 * GuiManager::AnyScreenShown, the first for its own lists of objects and panels, the second for
 * the interface held by the camera rig.
 */
#include "content/GarageWidgets.h"

#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "profile/GameData.h"
#include "profile/InAppRecieptManager.h"
#include "rankings/CompetitionManager.h"
#include "social/DriftClubManager.h"
#include "social/InboxManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"

namespace content {

// ---- GarageCarArrow

GarageCarArrow::GarageCarArrow() { RegisterMessage("OnClick", &GarageCarArrow::OnClick); }

void GarageCarArrow::OnClick() {
    if (!grid) return;
    // The sorted list may not have been made yet at the first click, so it is computed on demand.
    if (grid->SortedChilds.empty()) grid->CalculatedSorted();
    const auto& cars = grid->SortedChilds;
    const int count = static_cast<int>(cars.size());
    if (count == 0) return;
    const int at = grid->GetSelectedIndex(grid->Selected());
    // Hidden cars stay in the line-up switched off: the arrow passes over them.
    for (int step = 1; step < count + 1; ++step) {
        // The remainder can be negative in C++, hence the second addition. With 10 cars, index 0
        // and direction -1, the first step gives -1, then 9, the last car.
        const int i = ((at + direction * step) % count + count) % count;
        engine::Transform* car = cars[static_cast<std::size_t>(i)].get();
        if (!car || !car->gameObject()->activeSelf()) continue;
        // The final step comes back to the starting car. If that is the only one shown, it is
        // already selected and nothing is done.
        if (car->gameObject() != grid->Selected()) grid->ForceSelected(car->gameObject());
        return;
    }
}

void GarageCarArrow::RemapReferences(const engine::ReferenceMap& map) { map.Remap(grid); }

// ---- GarageFuelLabel

GarageFuelLabel::GarageFuelLabel() { RegisterMessage("OnUserDataChanged", &GarageFuelLabel::OnUserDataChanged); }

void GarageFuelLabel::OnStart() { OnUserDataChanged(); }

// Follow goes first, because Refresh reads the profile that Follow stores.
void GarageFuelLabel::OnUserDataChanged() {
    Follow(GameData::Current());
    Refresh();
}

void GarageFuelLabel::Follow(GameData* profile) {
    // Repeated messages for the same profile keep the existing subscription instead of adding
    // another.
    if (profile == followed_ && fuelChanged_) return;
    followed_ = profile;
    // Emptied before the null check, so losing the profile leaves no old subscription in place.
    fuelChanged_ = {};
    if (!profile) return;
    // The callback holds a reference it can test, not a bare this, so an event that arrives after
    // the label is gone does nothing.
    engine::Ref<GarageFuelLabel> self(this);
    fuelChanged_ = profile->OnFuelChanged.Subscribe([self](GameData*, GameData::EventData) {
        if (self) self->Refresh();
    });
}

void GarageFuelLabel::Refresh() {
    if (!label || !followed_) return;
    // Any fraction is cut off: 3.9 units would show as 3.
    const int units = static_cast<int>(followed_->Fuel);
    const int total = NetworkChecker::TotalFuelSlots();
    // The text is rebuilt only when one of the two shown numbers differs.
    if (units == shownUnits_ && total == shownTotal_) return;
    shownUnits_ = units;
    shownTotal_ = total;
    label->SetText(std::to_string(units) + "/" + std::to_string(total));
}

void GarageFuelLabel::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }

// ---- GarageOnlineClients

void GarageOnlineClients::OnFrame() {
    if (started_) return;
    const NetworkChecker* checker = NetworkChecker::instance.get();
    if (!checker || !checker->variablesFetched) return;
    // Set before the clients are created, so the polling above stops for good and they are made
    // once per component.
    started_ = true;
    StartClients();
}

void GarageOnlineClients::StartClients() {
    auto* store = engine::GameObject::Create("InAppRecieptManager");
    store->AddComponent<InAppRecieptManager>();
    store->AddComponent<GarageBalanceSync>();
    engine::GameObject::Create("InboxManager")->AddComponent<InboxManager>();
    // The first one lives across scene loads; a later garage's removes itself.
    engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
    // The button is optional; without it no competition client is created.
    if (engine::GameObject* button = competitionButton.get()) {
        // Its client reads its labels when it is created: off, fitted, on again.
        const bool active = button->activeSelf();
        button->SetActive(false);
        auto* competition = button->AddComponent<CompetitionManager>();
        competition->rankLabel = rankLabel;
        competition->infoLabel = countdownLabel;
        competition->competetionImage = competitionImage;
        // Restores the earlier state, so a button that was off stays off.
        button->SetActive(active);
    }
}

void GarageOnlineClients::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(competitionButton);
    map.Remap(rankLabel);
    map.Remap(countdownLabel);
    map.Remap(competitionImage);
}

// ---- GarageBalanceSync

void GarageBalanceSync::OnStart() { StartRoutine(Sync()); }

engine::Routine GarageBalanceSync::Sync() {
    // The store answers one request at a time: its price list goes first.
    co_await engine::WaitUntil([] {
        // Looked up again at each check, so the wait also covers the time before the store client
        // exists.
        const InAppRecieptManager* store = InAppRecieptManager::Instance.get();
        return store && !store->inProgress && !ConfigFile::UserToken().empty();
    });
    InAppRecieptManager::GetConsumable();
}

// ---- GarageInterfaceSwitch

void GarageInterfaceSwitch::OnFrame() {
    // A dialog closed by destroying itself leaves its entry: what counts is what is shown.
    const bool wanted = !GuiManager::AnyScreenShown();
    if (wanted != shown_) Show(wanted);
}

// ---- GarageInterfaceReturn

void GarageInterfaceReturn::OnFrame() {
    CameraRotate* rig = CameraRotate::instance.get();
    // The rig's fields are left alone until it has started.
    if (!rig || !rig->started()) return;
    if (!started_) {
        // The garage opens with its interface up.
        started_ = true;
        if (!rig->inputEnabled && rig->guiObject) {
            rig->inputEnabled = true;
            rig->guiObject->SetActive(true);
            rig->ShowArrow();
        }
    }
    const bool open = GuiManager::AnyScreenShown();
    // The last screen over the garage closed: the interface a screen hid comes back.
    if (screensOpen_ && !open && !rig->inputEnabled && !rig->AnyPopupSlot()) rig->EnableGUI();
    // Remembered for the next frame, so the return above is tried only in the frame where the last
    // screen has just closed.
    screensOpen_ = open;
}

void GarageInterfaceSwitch::Show(bool on) {
    shown_ = on;
    for (auto& go : hidden)
        if (go) go->SetActive(on);
    // Faded panels stay active and only become invisible, unlike the objects above, which are
    // switched off. Empty references in either list are skipped.
    for (auto& panel : faded)
        if (panel) panel->SetAlpha(on ? 1.0f : 0.0f);
}

// A reference added to this component must be listed here as well, or it would not be remapped.
void GarageInterfaceSwitch::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hidden);
    map.Remap(faded);
}

} // namespace content
