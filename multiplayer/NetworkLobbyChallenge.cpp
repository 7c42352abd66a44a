/*
 * Starts a challenge to another player: opens the room creation page, makes a room with a random
 * password through it, and sends the invitation once the client is in a room. Challenge starts the
 * routine and keeps its handle in challengeCor, which StopChallenge uses to end a run before the
 * next begins. The routine drives the page's own controls in order (mode, password, track),
 * because the track click is what creates the room.
 */
#include <string>

#include "core/Debug.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/ui/UIInput.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonStartMultiPlayer.h"
#include "multiplayer/photon_CreateRoom.h"
#include "menus/PhotonModeButton.h"
#include "platform/RoomClient.h"
#include "social/InboxManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UIToggle.h"

void NetworkLobby::Challenge(const std::string& userId) {
    if (engine::SceneManager::GetActiveScene().name() != "MainmenuGarage") return;
    NetworkLobby* lobby = Instance.get();
    if (!lobby) return;
    lobby->StopChallenge();
    lobby->challengeCor = lobby->StartRoutine(lobby->challenge(userId));
}

void NetworkLobby::StopChallenge() {
    if (challengeCor.IsRunning()) StopRoutine(challengeCor);
    challengeCor = {};
}

// userId is taken by value because the routine outlives the call that started it.
engine::Routine NetworkLobby::challenge(std::string userId) {
    Debug::Log("challenge clicked " + userId);
    RedTeamName.reset();
    BlueTeamName.reset();
    PlayerTeam.clear();
    PhotonStartMultiPlayer::openCreatePage = true;
    if (auto* entry = PhotonStartMultiPlayer::instance.get()) entry->Open();
    while (!photon_CreateRoom::instance) co_await engine::NextFrame();
    photon_CreateRoom* screen = photon_CreateRoom::instance.get();
    if (!screen->modes.empty() && screen->modes[0]) {
        screen->defaultMode = screen->modes[0];
        screen->selectMode(screen->modes[0]->gameObject());
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    const std::string password = std::to_string(engine::Random::Range(0, 9999));   // 0 to 9998
    // The page is looked up again because it may have closed during the two frames.
    if ((screen = photon_CreateRoom::instance.get()) && screen->password) screen->password->SetText(password);
    while (PhotonTrackButton::all().empty()) co_await engine::NextFrame();
    PhotonTrackButton* first = PhotonTrackButton::all().front();
    engine::Ref<PhotonTrackButton> track(first);
    while (track && !track->uiGridSelected) co_await engine::NextFrame();
    // The Ref turns false if the button goes away during the wait; the run then ends without
    // sending an invitation.
    if (!track) co_return;
    track->uiGridSelected->SetSelected(track->gameObject());
    track->OnClick();   // the selected track makes the room with the page's password
    auto& client = Client();
    while (!client.InRoom()) co_await engine::NextFrame();
    if (auto* inbox = InboxManager::instance()) inbox->SendIMInvitation(userId, kChallengeSender, client.RoomName(), password);
}
