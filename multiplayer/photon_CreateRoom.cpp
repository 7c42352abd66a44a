/*
 * Drives two track-choosing screens that share the carousel keys and the password panel switch. On
 * the create-room screen, the mode toggles and the computer-driver switch arrive as messages, and
 * their choices are written to NetworkLobby's shared mode and withAI. At start the default mode
 * goes through the same path as a tap, so toggles, tabs and the shared mode agree.
 */
#include "multiplayer/photon_CreateRoom.h"

#include <string>

#include "core/Debug.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIInput.h"
#include "menus/PhotonModeButton.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIGridSelected.h"
#include "ui/UIToggle.h"

namespace {

void ShowCreatePasswordPanel(UICheckboxDynamic* checkBox, bool show) {
    if (!checkBox) return;
    if (engine::Transform* panel = checkBox->transform()->parent()) panel->gameObject()->SetActive(show);
}

bool CarouselKeyDown(engine::KeyCode a, engine::KeyCode b) { return engine::Input::GetKeyDown(a) || engine::Input::GetKeyDown(b); }

} // namespace

// Handles at most one action per call, with left tested before right and right before Return.
// Moving follows the selected item's own Left and Right links, so an item without a neighbour on
// that side keeps the selection.
void CarouselKeys(UIGridSelected* grid) {
    if (!grid) return;
    engine::GameObject* selected = grid->Selected();
    auto* item = selected ? selected->GetComponent<PhotonTrackButton>() : nullptr;
    if (CarouselKeyDown(engine::KeyCode::A, engine::KeyCode::LeftArrow)) {
        if (item && item->Left) grid->SetSelected(item->Left->gameObject());
    } else if (CarouselKeyDown(engine::KeyCode::D, engine::KeyCode::RightArrow)) {
        if (item && item->Right) grid->SetSelected(item->Right->gameObject());
    } else if (CarouselKeyDown(engine::KeyCode::Return, engine::KeyCode::KeypadEnter)) {
        engine::UICamera::SetSelectedObject(nullptr);
        // The key takes the same route as a click, and an item with no handler for it is
        // tolerated.
        if (selected) selected->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    }
}

// ---- the create-room screen

photon_CreateRoom::photon_CreateRoom() {
    // Messages are matched by these strings, so they must stay equal to the names the senders use.
    RegisterMessage("selectMode", &photon_CreateRoom::selectMode);
    RegisterMessage("OnPrivateGame", &photon_CreateRoom::OnPrivateGame);
    RegisterMessage("OnEnableAI", &photon_CreateRoom::OnEnableAI);
}

void photon_CreateRoom::OnCreate() {
    // The third mode replaces any default set beforehand; with two modes or fewer that default
    // stays.
    if (modes.size() > 2) defaultMode = modes[2];
    instance = this;
}

void photon_CreateRoom::OnStart() {
    if (defaultMode) selectMode(defaultMode->gameObject());
}

void photon_CreateRoom::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void photon_CreateRoom::OnFrame() { CarouselKeys(grid.get()); }

engine::GameObject* photon_CreateRoom::SelectedItem() const { return grid ? grid->Selected() : nullptr; }

// Acts like a radio group keyed by the sender's object. A sender that is none of the modes
// switches them all off and leaves NetworkLobby::mode as it was.
void photon_CreateRoom::selectMode(engine::GameObject* sender) {
    for (std::size_t i = 0; i < modes.size(); ++i) {
        // An empty slot is skipped but still uses up its number, so the later modes keep theirs.
        if (!modes[i]) continue;
        const bool chosen = modes[i]->gameObject() == sender;
        modes[i]->SetState(chosen);
        // There may be fewer tabs than modes; a mode without a tab can still be chosen.
        if (i < tabs.size() && tabs[i]) tabs[i]->SetActive(chosen);
        if (chosen) NetworkLobby::mode = static_cast<int>(i);
    }
}

void photon_CreateRoom::OnPrivateGame(bool val) { ShowCreatePasswordPanel(checkBox.get(), val); }

void photon_CreateRoom::OnEnableAI(bool value) {
    Debug::Log(std::string("Enableing AI : ") + (value ? "True" : "False"));
    NetworkLobby::withAI = value;
    if (no_ai_label) no_ai_label->SetActive(!value);
}

void photon_CreateRoom::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(checkBox);
    map.Remap(password);
    for (auto& mode : modes) map.Remap(mode);
    for (auto& tab : tabs) map.Remap(tab);
    map.Remap(defaultMode);
    map.Remap(no_ai_label);
}

// ---- the older track page

photon_select_track_gui::photon_select_track_gui() {
    RegisterMessage("OnPrivateGame", &photon_select_track_gui::OnPrivateGame);
}

void photon_select_track_gui::OnFrame() { CarouselKeys(grid.get()); }

void photon_select_track_gui::OnPrivateGame(bool val) { ShowCreatePasswordPanel(checkBox.get(), val); }

void photon_select_track_gui::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(checkBox);
    map.Remap(password);
}
