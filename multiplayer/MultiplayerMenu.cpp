/*
 * Opens the multiplayer menu from the garage and runs its tabs. The garage button replaces the
 * current screen with the menu, then presses the join tab directly, which starts a routine that
 * pings the room service host under a loading entry. The routine hides that entry when its wait
 * ends; the tab's deactivation and destruction handlers cover the cases where the wait is cut
 * short. The create tab just records the press and the game type, and the init step passes a state
 * name to the lobby.
 */
#include "multiplayer/MultiplayerMenu.h"

#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Ping.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "multiplayer/NetworkLobby.h"
#include "startup/Manager.h"
#include "ui/GuiManager.h"

const char* const MultiplayerMenu::kHidden[5] = {
    "Camera/Anchor/Panel/customize", "Camera/Anchor/Panel/multiplayer_connectionTesting",
    "Camera/Anchor/Panel/serverScreen", "Camera/Anchor/Panel/hostList", "Camera/Anchor/Panel/name"};

void MultiplayerMenu::OnStart() {
    if (engine::Transform* main = transform()->Find(kMain)) main->gameObject()->SetActive(true);
    // Each lookup is checked, so a panel missing from the hierarchy is skipped and the remaining
    // ones are still hidden.
    for (const char* path : kHidden)
        if (engine::Transform* panel = transform()->Find(path)) panel->gameObject()->SetActive(false);
}

// ---- the garage entry

MultiplayerGameButton::MultiplayerGameButton() {
    RegisterMessage("OnClick", &MultiplayerGameButton::OnClick);
    RegisterMessage("OnLogInSucceed", &MultiplayerGameButton::OnLogInSucceed);
}

void MultiplayerGameButton::OnClick() {
    CameraRotate* camera = CameraRotate::instance.get();
    if (camera) camera->DisableGUI();
    GuiManager::ClearGui();
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    GuiManager::SetGui(kMenu, "");
    if (camera) camera->DisableRotating = 1000.0f;
    // The search has to come after SetGui, because the join tab belongs to the menu opened there.
    // If none is found, the menu stays open and no ping starts.
    if (auto* join = engine::FindObjectOfType<MultiplayerJoinButton>()) {
        join->OnPress(true);
        join->gameObject()->SendMessage("Activate", engine::SendMessageOptions::DontRequireReceiver);
    }
}

// ---- the join tab

MultiplayerJoinButton::MultiplayerJoinButton() {
    RegisterMessage("OnPress", &MultiplayerJoinButton::OnPress);
    RegisterMessage("Activate", &MultiplayerJoinButton::Activate);
    RegisterMessage("DeActivate", &MultiplayerJoinButton::DeActivate);
}

void MultiplayerJoinButton::OnStart() { Debug::LogError("Is this used?!!!"); }

// Asks for both entries to be hidden without tracking which one is up, so the teardown handlers
// can call it at any stage.
void MultiplayerJoinButton::HideLoadings() {
    if (Manager* manager = Manager::Instance()) {
        manager->HideLoading(kTestLoading);
        manager->HideLoading(kPingLoading);
    }
}

void MultiplayerJoinButton::DeActivate() { HideLoadings(); }

void MultiplayerJoinButton::OnDestroyed() { HideLoadings(); }

// The ping stops with the tab's object: its loading entry goes with it.
void MultiplayerJoinButton::OnDeactivated() {
    // The flag is set as the wait begins and cleared after it, so switching the tab off with no
    // ping under way leaves the loading entries alone.
    if (pinging_) HideLoadings();
    pinging_ = false;
}

void MultiplayerJoinButton::OnPress(bool isPressed) {
    if (!isPressed) return;
    pressed = true;
    gui = engine::FindObjectOfType<GuiManager>();
    StartRoutine(PingMasterServer());
}

engine::Routine MultiplayerJoinButton::PingMasterServer() {
    m = Manager::Instance();
    if (m) m->ShowLoading(kPingLoading, false, false, false);
    pinging_ = true;
    engine::Ping ping(ConfigFile::RoomServiceHost());
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    // Polls every 0.2 s of real time, so a changed game time scale does not stretch the limit. The
    // limit is tested before each wait: a poll at 4.9 s still waits once more, and the loop ends
    // at about 5.1 s.
    while (!ping.isDone() && engine::Time::realtimeSinceStartupAsDouble() - started <= kPingSeconds)
        co_await engine::WaitForSecondsRealtime(0.2f);
    // The manager is fetched and checked again instead of using m, which was read before the
    // waits.
    if (Manager* manager = Manager::Instance()) manager->HideLoading(kPingLoading);
    pinging_ = false;
    // The loop ends on an answer as well as on timeout; isDone tells the two apart.
    if (ping.isDone()) {
        PlayerPrefsWrapper::SetString("gameType", "multiplayer");
        Debug::LogError("Is this used?");
    } else {
        Debug::LogError("ping failed");
    }
    ping.DestroyPing();
}

void MultiplayerJoinButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(gui); }

// ---- the create tab

MultiplayerCreateHostButton::MultiplayerCreateHostButton() {
    RegisterMessage("OnPress", &MultiplayerCreateHostButton::OnPress);
}

void MultiplayerCreateHostButton::OnPress(bool isPressed) {
    if (!isPressed) return;
    pressed = true;
    gui = engine::FindObjectOfType<GuiManager>();
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    Debug::LogError("Is this used?");
}

void MultiplayerCreateHostButton::OnDestroyed() {
    if (Manager* manager = Manager::Instance()) manager->HideLoading(MultiplayerJoinButton::kTestLoading);
}

void MultiplayerCreateHostButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(gui); }

// ---- the init step

void MultiplayerInit::OnStart() {
    Debug::LogError("Is this used?!!");
    if (auto* lobby = NetworkLobby::Get()) lobby->NextState("InitState");
}
