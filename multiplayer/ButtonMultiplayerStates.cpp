/*
 * Translates the older lobby's interface messages into named states of the online controller and
 * keeps the player-count label in step with the selected level. The init button does most of the
 * work: its constructor maps message names to handlers and routines, and those handlers find the
 * controller, the level carousel and the label afresh on each call, so a missing one ends the step
 * quietly. The other buttons mostly log and switch themselves off at start.
 */
#include "multiplayer/ButtonMultiplayerStates.h"

#include <optional>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomSettingCyclers.h"
#include "platform/RoomClient.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UIRadioButton.h"

namespace {

constexpr const char* kStatesPrepareToDelete = "prepare to delete. should i keep this ";

// Looks the controller up on each call instead of keeping a pointer; with none alive the request
// is dropped.
void ToState(const char* state) {
    if (auto* lobby = NetworkLobby::Get()) lobby->NextState(state);
}

// The level an item of the level carousel stands for: its track's entry, else its name's.
std::optional<TrackData> LevelOf(engine::GameObject* item) {
    // A track button's index wins over the item's name, even when that index yields no entry.
    if (auto* track = item->GetComponent<PhotonTrackButton>()) return TrackListData::GetDataAt(track->index);
    return TrackListData::GetDataOf(item->name());
}

// Shared body of the three change routines below, which differ only in the cycler type. It looks
// at the master role every 0.1 seconds and finishes only once this client holds it.
template <class Cycler>
engine::Routine WhenMasterLookUp() {
    while (!GameRoomService::Client().IsMasterClient()) co_await engine::WaitForSeconds(0.1f);
    // The cycler and the controller are looked up; the older panel changes nothing here.
    (void)engine::FindObjectOfType<Cycler>();
    (void)NetworkLobby::Get();
}

} // namespace

// ---- init

ButtonMultiplayerInit::ButtonMultiplayerInit() {
    RegisterMessage("Activate", &ButtonMultiplayerInit::Activate);
    RegisterMessage("DeActivate", &ButtonMultiplayerInit::DeActivate);
    RegisterMessage("OnSelectItem", &ButtonMultiplayerInit::OnSelectItem);
    RegisterMessage("OnClick", &ButtonMultiplayerInit::OnClick);
    RegisterMessage("OnDisconnectedFromServer", &ButtonMultiplayerInit::OnDisconnectedFromServer);
    // These three are registered as routines, not plain messages, because they wait across frames
    // for the master role.
    RegisterRoutine("OnModeChanged", &ButtonMultiplayerInit::OnModeChanged);
    RegisterRoutine("OnLapesChanged", &ButtonMultiplayerInit::OnLapesChanged);
    RegisterRoutine("OnMaxPlayerChanged", &ButtonMultiplayerInit::OnMaxPlayerChanged);
}

void ButtonMultiplayerInit::OnStart() {
    Debug::Log(kStatesPrepareToDelete);
    SetEnabled(false);
}

void ButtonMultiplayerInit::Activate() { ToState("InitState"); }

void ButtonMultiplayerInit::DeActivate() { ToState("EndState"); }

void ButtonMultiplayerInit::OnDisconnectedFromServer() {
    Debug::Log("ButtonMultiplayerInit OnDisconnectedFromServer");
    auto* radio = GetComponent<UIRadioButton>();
    // Only the init button whose radio button is active starts again after a lost connection. The
    // request goes through the object as a message, so other components that answer "Activate" get
    // it too.
    if (radio && radio->isActive) gameObject()->SendMessage("Activate", engine::SendMessageOptions::DontRequireReceiver);
}

// Follows the carousel to its selected item, then the item to its track entry, and shows that
// entry's player limit. An item without an entry is still logged, under its object name, but
// leaves the label as it was.
void ButtonMultiplayerInit::OnSelectItem() {
    if (!NetworkLobby::Get()) return;
    engine::GameObject* levels = engine::GameObject::Find(kLevels);
    auto* grid = levels ? levels->GetComponent<UIGridSelected>() : nullptr;
    engine::GameObject* selected = grid ? grid->Selected() : nullptr;
    if (!selected) return;
    const std::optional<TrackData> level = LevelOf(selected);
    Debug::Log(std::string("ButtonMultiplayerStart level changed to ") + (level ? level->name : selected->name()));
    engine::GameObject* label = engine::GameObject::Find(kMaxPlayersLabel);
    if (!label || !level) return;
    const std::string count = std::to_string(level->maxPlayers);
    // A dynamic label is preferred and takes the number as its text key; a plain label is the
    // fallback. With a limit of 8 either one is handed "8".
    if (auto* dynamic = label->GetComponent<UILabelDynamic>()) dynamic->SetTextKey(count);
    else if (auto* plain = label->GetComponent<engine::UILabel>()) plain->SetText(count);
}

engine::Routine ButtonMultiplayerInit::OnModeChanged() { return WhenMasterLookUp<multiplayer_changeModeButton>(); }
engine::Routine ButtonMultiplayerInit::OnLapesChanged() { return WhenMasterLookUp<multiplayer_changeLap>(); }
engine::Routine ButtonMultiplayerInit::OnMaxPlayerChanged() { return WhenMasterLookUp<multiplayer_changeMaxPlayers>(); }

// ---- prepare connect, do connect, garage

ButtonMultiplayerPrepareConnect::ButtonMultiplayerPrepareConnect() {
    RegisterMessage("OnPress", &ButtonMultiplayerPrepareConnect::OnPress);
}

void ButtonMultiplayerPrepareConnect::OnStart() {
    Debug::Log(kStatesPrepareToDelete);
    SetEnabled(false);
}

void ButtonMultiplayerPrepareConnect::OnPress(bool isPressed) {
    if (isPressed) ToState("JointHostState");   // not a state of the controller: it only warns
}

ButtonMultiplayerDoConnect::ButtonMultiplayerDoConnect() { RegisterMessage("OnPress", &ButtonMultiplayerDoConnect::OnPress); }

void ButtonMultiplayerDoConnect::OnStart() {
    Debug::Log(kStatesPrepareToDelete);
    SetEnabled(false);
}

// Logs an error as soon as such a button starts, which makes any use of it show up in the log.
void ButtonMultiplayerGarage::OnStart() { Debug::LogError("Is this used?!!!"); }
