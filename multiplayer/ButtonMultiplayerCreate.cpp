/*
 * Turns button press messages into moves of the shared online controller. The create step stores
 * the server name and reports back to its sender, the start button stores the match settings and
 * loads the level, and the leave button ends the session. Each constructor registers OnPress by
 * name so that a message can reach it, and the release half of a press is ignored. The start and
 * leave buttons look the controller up once at start, and their presses do nothing without it.
 */
#include "multiplayer/ButtonMultiplayerCreate.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "startup/Manager.h"
#include "ui/UILabelDynamic.h"

// ---- create

ButtonMultiplayerCreate::ButtonMultiplayerCreate() { RegisterMessage("OnPress", &ButtonMultiplayerCreate::OnPress); }

ButtonMultiplayerCreate* ButtonMultiplayerCreate::Create(engine::GameObject* sender, const std::string& onFinishCall,
                                                         const std::string& onFailCall) {
    if (!sender) return nullptr;
    auto* button = sender->AddComponent<ButtonMultiplayerCreate>();
    // The fields must be filled before the press below, which sends onSucceed to sender.
    // serverLabel stays unset on this path, so no server name is stored.
    button->sender = sender;
    button->onSucceed = onFinishCall;
    button->onFailed = onFailCall;
    button->OnPress(true);
    return button;
}

void ButtonMultiplayerCreate::OnActivated() {
    if (serverLabel) serverLabel->SetText(PlayerPrefsWrapper::GetString("serverName", kDefaultName));
}

void ButtonMultiplayerCreate::OnPress(bool isPressed) {
    if (!isPressed) return;
    PlayerPrefsWrapper::SetInt("A9", 1);
    NetworkLobby* lobby = NetworkLobby::Get();
    // Without a controller the press ends here, and the sender hears nothing.
    if (!lobby) return;
    if (serverLabel) PlayerPrefsWrapper::SetString("serverName", serverLabel->text());
    lobby->NextState("CreateHostState");   // not a state of the controller: it only warns
    if (sender && !onSucceed.empty()) sender->SendMessage(onSucceed, engine::SendMessageOptions::DontRequireReceiver);
}

void ButtonMultiplayerCreate::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(serverLabel);
    map.Remap(sender);
}

// ---- start or ready

ButtonMultiplayerStart::ButtonMultiplayerStart() { RegisterMessage("OnPress", &ButtonMultiplayerStart::OnPress); }

void ButtonMultiplayerStart::OnActivated() { StartRoutine(ReadyWhenMaster()); }

// Polls ten times a second until this client is the master, so a button that began as "Ready"
// turns to "Start" if the role moves here later. For a client that is already the master the loop
// is skipped.
engine::Routine ButtonMultiplayerStart::ReadyWhenMaster() {
    while (!GameRoomService::Client().IsMasterClient()) co_await engine::WaitForSeconds(0.1f);
    engine::Transform* child = transform()->Find("Label");
    // The master starts the match: its button says so.
    if (auto* label = child ? child->gameObject()->GetComponent<UILabelDynamic>() : nullptr) {
        label->SetTextKey("Start");
        label->Set();
    }
}

void ButtonMultiplayerStart::OnStart() {
    lobby = NetworkLobby::Get();
    if (!lobby) {
        SetEnabled(false);
        return;
    }
    m = Manager::Instance();
    if (m) m->RemoveAllCommandsAfterScene(engine::SceneManager::GetActiveScene().name());
    if (auto* label = GetComponentInChildren<UILabelDynamic>(true))
        label->SetTextKey(GameRoomService::Client().IsMasterClient() ? "Start" : "Ready");
}

void ButtonMultiplayerStart::OnFrame() {
    // Waits for the controller to report loading, then hides the whole hierarchy from its root,
    // not just this button.
    if (!lobby || !lobby->isLoading) return;
    SetEnabled(false);
    transform()->root()->gameObject()->SetActive(false);
}

void ButtonMultiplayerStart::OnPress(bool isPressed) {
    if (!isPressed || !lobby) return;
    PlayerPrefsWrapper::SetInt("gameTime", kOnlineSeconds);
    std::string track = PlayerPrefsWrapper::GetString("gameTrack", "");
    // With no stored track the first of the list is taken; without a list, or with an empty one,
    // the empty name goes on to the load command.
    if (track.empty())
        if (auto* list = TrackListData::Instance(); list && !list->tracks.empty()) track = list->tracks.front().name;
    LoadMultiplayerLevelCommand::Load(track);
    if (auto* garageButton = engine::GameObject::Find("garageButton")) garageButton->SetActive(false);
    gameObject()->SetActive(false);
}

void ButtonMultiplayerStart::RemapReferences(const engine::ReferenceMap& map) { map.Remap(lobby); }

// ---- leave

ButtonMultiplayerEnd::ButtonMultiplayerEnd() { RegisterMessage("OnPress", &ButtonMultiplayerEnd::OnPress); }

void ButtonMultiplayerEnd::OnStart() { lobby = NetworkLobby::Get(); }

void ButtonMultiplayerEnd::OnPress(bool isPressed) {
    if (!isPressed || !lobby) return;
    // Set before the state change, so that OnDestroyed does not ask for the end a second time.
    isPressedByUser = true;
    lobby->NextState("EndState");
}

// Ends the session when the button goes away unpressed. While the controller is in "DoStartGame"
// or "DoConnect" the session must survive the button, so nothing is sent then.
void ButtonMultiplayerEnd::OnDestroyed() {
    if (isPressedByUser || !lobby) return;
    if (lobby->state == "DoStartGame" || lobby->state == "DoConnect") return;
    OnPress(true);
}

void ButtonMultiplayerEnd::RemapReferences(const engine::ReferenceMap& map) { map.Remap(lobby); }
