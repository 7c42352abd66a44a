/*
 * Guards the way from the garage into the online menu. A click clears the club settings and starts
 * _open, which checks connection, fuel, multiplayer support and sign-in in that order; the first
 * failed check shows its own screen and ends the routine. When all pass, OpenMenu names the
 * player, swaps the GUI for the menu and presses one of its tabs. Callers that have set team names
 * or the create page use Open directly, since OnClick would wipe them.
 */
#include "multiplayer/PhotonStartMultiPlayer.h"

#include <string>

#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "garage/CameraRotate.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "platform/GamesPlatform.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

namespace {

constexpr const char* kEntryOpen = "_open";

// ConfigFile::iOSUnderReview stands in for a sign-in, both in _open and after the online warning.
bool EntrySignedIn() { return platform::GamesPlatform::IsSignedIn() || ConfigFile::iOSUnderReview; }

void EntryAskSignIn() {
    if (auto* checker = NetworkChecker::Instance()) checker->AskSignIn();
}

} // namespace

PhotonStartMultiPlayer::PhotonStartMultiPlayer() {
    RegisterMessage("OnClick", &PhotonStartMultiPlayer::OnClick);
    RegisterMessage("Open", &PhotonStartMultiPlayer::Open);
    RegisterMessage("OnlineWarningOKPressed", &PhotonStartMultiPlayer::OnlineWarningOKPressed);
    RegisterRoutine(kEntryOpen, &PhotonStartMultiPlayer::_open);
}

void PhotonStartMultiPlayer::OnCreate() { instance = this; }

// A room the client is already in belongs to the flow that brought the garage up (a join by
// invitation, a room made meanwhile): it stays.
void PhotonStartMultiPlayer::OnStart() {
    if (auto* client = platform::RoomClient::Game(); client && client->IsConnected() && !client->InRoom())
        client->Disconnect();
}

void PhotonStartMultiPlayer::OnClick() {
    NetworkLobby::RedTeamName.reset();
    NetworkLobby::BlueTeamName.reset();
    NetworkLobby::PlayerTeam.clear();
    openCreatePage = false;
    Open();
}

void PhotonStartMultiPlayer::Open() {
    // A repeated press starts the checks over instead of running them twice and opening the menu
    // twice.
    StopRoutine(kEntryOpen);
    StartRoutine(kEntryOpen);
}

engine::Routine PhotonStartMultiPlayer::_open() {
    GuiManager::ShowConnectingSmallIcon(10.0f);
    // Gives the connecting icon time to appear before the checks run.
    co_await engine::WaitForSeconds(0.2f);
    // Without game data the fuel check is passed over and the later checks still apply.
    const GameData* data = GameData::Current();
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::DestroyLastProgress();
        GuiManager::ShowFriendsAreNotAvailableInOffline();
    } else if (data && !data->hasFuel()) {
        GuiManager::DestroyLastProgress();
        GuiManager::SetGui(GuiManager::ShowFuelRefill(gameObject()), "");
    } else if (EncryptedPlayerPrefs::GetInt("AllowMultiplayer", 1) == 0) {
        // Reached only when the stored value is 0, as a missing one reads as 1. The warning does
        // not end the matter: its OK continues in OnlineWarningOKPressed.
        GuiManager::DestroyLastProgress();
        GuiManager::ShowMultiplayerNotSupported(gameObject(), "OnlineWarningOKPressed");
    } else if (EntrySignedIn()) {
        OpenMenu();
    } else {
        GuiManager::DestroyLastProgress();
        EntryAskSignIn();
    }
}

void PhotonStartMultiPlayer::OnlineWarningOKPressed() {
    // The warning came before the sign-in check in _open, so that check is made here.
    if (!EntrySignedIn()) EntryAskSignIn();
    else OpenMenu();
}

void PhotonStartMultiPlayer::OpenMenu() {
    if (CameraRotate::instance) CameraRotate::instance->DisableGUI();
    auto& client = GameRoomService::Client();
    // Without a saved name the player gets one like guest42. It is not stored here, so the next
    // opening may draw another number.
    client.SetNickname(PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999))));
    client.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
    GuiManager::ClearGui();
    AdManager::ShowPlayGameAd();
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    GuiManager::SetGui(kMenu, "");
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 1000.0f;
    // Has to follow SetGui, because openPage looks for the tabs among the live objects and the
    // menu brings them.
    openPage();
    NetworkLobby::guiState = kGuiState;
}

void PhotonStartMultiPlayer::openPage() {
    engine::Behaviour* pressed = nullptr;
    if (openCreatePage) {
        if (auto* tab = engine::FindObjectOfType<PhotonCreateHostButton>()) {
            tab->OnPress(true);
            pressed = tab;
        }
    } else if (auto* tab = engine::FindObjectOfType<PhotonShowAllRoomsButton>()) {
        // Acts as a real press, so the tab starts its connect routine at once.
        tab->OnPress(true);
        pressed = tab;
    }
    // Tells the tab to show itself selected; a tab with no handler for the message is accepted.
    // When no tab was found nothing is sent.
    if (pressed) pressed->gameObject()->SendMessage("Activate", engine::Value(pressed->gameObject()),
                                                    engine::SendMessageOptions::DontRequireReceiver);
}
