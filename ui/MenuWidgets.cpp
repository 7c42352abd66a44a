/*
 * Implements small, mostly independent menu components. Most buttons register their handlers by
 * name in the constructor, and those names are what a sender must use. Some handlers only log,
 * while others close screens, pass a message on or change what a widget shows. References are
 * looked up when needed or at start, and a missing one is skipped without an error.
 */
#include "ui/MenuWidgets.h"

#include "core/Debug.h"
#include "core/MessageArg.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "garage/CameraRotate.h"
#include "menus/TrackListData.h"
#include "race_view/hud/EveryplayManager.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"
#include "world/HeartBeat.h"

namespace {

// Shared by the privacy and settings buttons. The garage interface is turned off only if a
// CameraRotate is found; the screens are cleared either way.
void CloseEverything() {
    if (auto* cam = engine::FindObjectOfType<CameraRotate>()) cam->DisableGUI();
    GuiManager::ClearGui();
    Debug::LogError("Is this used?");
}

} // namespace

MoreGames::MoreGames() { RegisterMessage("ShowMoreGames", &MoreGames::ShowMoreGames); }

void MoreGames::ShowMoreGames() { Debug::Log("Show More Games.."); }

PrivacyPolicyButton::PrivacyPolicyButton() { RegisterMessage("OnClick", &PrivacyPolicyButton::OnClick); }

void PrivacyPolicyButton::OnClick() { CloseEverything(); }

SettingsButton::SettingsButton() { RegisterMessage("OnClick", &SettingsButton::OnClick); }

void SettingsButton::OnClick() { CloseEverything(); }

void ControllButtonByInput::OnFrame() {
    if (!button || !input) return;
    const bool shown = !input->text().empty();
    // Compares first, so SetActive is called only when the input changes between empty and filled,
    // not on every frame.
    if (button->gameObject()->activeSelf() != shown) button->gameObject()->SetActive(shown);
}

void ControllButtonByInput::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(button);
    map.Remap(input);
}

SettingsProfileButton::SettingsProfileButton() {
    RegisterMessage("OnPress", &SettingsProfileButton::OnPress);
    RegisterMessage("onOK", &SettingsProfileButton::onOK);
}

void SettingsProfileButton::OnStart() { Debug::LogError("Is this used ? ..."); }

void SettingsProfileButton::OnPress(bool) {
    if (TrackListData::GetDataOf(engine::SceneManager::GetActiveScene().name()))
        Debug::LogError("Is this used ? ...");
    else
        Debug::LogError("Is this used?");
}

// Finds the button by its object name, so renaming "controlsButton" in the scene makes this do
// nothing.
void SettingsProfileButton::onOK() {
    if (auto* controls = engine::GameObject::Find("controlsButton"))
        if (auto* radio = controls->GetComponent<UIRadioButton>()) radio->Activate(MessageArg{});
}

// Does no work beyond switching itself off at start.
void InstantiatePrefab::OnStart() { SetEnabled(false); }

achievement_rules::achievement_rules() { RegisterMessage("OnOK", &achievement_rules::OnOK); }

// Destroys the topmost object of the hierarchy, so everything under the same root goes with the
// dialog.
void achievement_rules::OnOK() { engine::Destroy(transform()->root()->gameObject()); }

ShowEveryplay::ShowEveryplay() { RegisterMessage("OnClick", &ShowEveryplay::OnClick); }

void ShowEveryplay::OnStart() { Show(); }

// Puts the button in its unavailable state: visible, but with its collider off and the
// "Everyplay_d" picture on its icon. It also clears the static EnableEveryplay flag, which affects
// other users of EveryplayManager.
void ShowEveryplay::Show() {
    gameObject()->SetActive(true);
    Debug::Log("Everyplay not supported for this device");
    EveryplayManager::EnableEveryplay = false;
    if (auto* box = GetComponent<engine::UIBoxCollider>()) box->SetEnabled(false);
    if (auto* icon = transform()->Find("icon"))
        if (auto* picture = icon->gameObject()->GetComponent<UITextureDynamic>()) picture->SetFile("Everyplay_d");
}

void ShowEveryplay::OnClick() {
    Debug::Log("OnEveryPlay");
    Debug::LogError("Deprecated...");
}

void fixCommingSoon::OnActivated() {
    engine::Transform* parent = transform()->parent();
    // The count includes this object, so 1 means the slot is otherwise empty and 2 means it has a
    // sibling. Nothing here turns the label back on.
    if (parent && parent->childCount() > 1)
        if (auto* label = GetComponent<UILabelDynamic>()) label->SetEnabled(false);
}

MainMenuButton::MainMenuButton() { RegisterMessage("OnPress", &MainMenuButton::OnPress); }

// Searches once and keeps the object; a HeartBeat created later isn't picked up.
void MainMenuButton::OnStart() {
    if (auto* pulse = engine::FindObjectOfType<HeartBeat>(true)) heartBeat_ = pulse->gameObject();
}

// The argument is ignored, so a call with false sends DoPulse as well.
void MainMenuButton::OnPress(bool) {
    if (heartBeat_) heartBeat_->SendMessage("DoPulse", engine::SendMessageOptions::DontRequireReceiver);
}

void MainMenuButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(heartBeat_); }
