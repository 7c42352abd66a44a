/*
 * Steps a room setting to its next value when the master client clicks, keeps the choice in the
 * player prefs and tells another object about it. The common cycler owns the click sequence, while
 * the mode, difficulty and number cyclers supply the names, the storing and any objects to switch.
 * The label's text key is the only record of the current value, so it must match one of the names
 * for a click to advance. On activation the mode and number cyclers restore the stored choice,
 * then forward it once the client is connected.
 */
#include "multiplayer/RoomSettingCyclers.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Time.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "ui/UILabelDynamic.h"

namespace {

constexpr const char* kPrepareToDelete = "prepare to delete. should i keep this ";

bool IsMaster() { return GameRoomService::Client().IsMasterClient(); }

void ShowObject(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

template <class Entry>
std::vector<std::string> EntryNames(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

// Gives the first match, or -1, which callers take as no entry.
template <class Entry>
int IndexOf(const std::vector<Entry>& entries, const std::string& name) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace

namespace room_setting {

// Wraps at the end: with three names, the last at index 2 gives (2 + 1) % 3 = 0. An empty list
// returns -1 before the modulo, so there is no division by zero. Names must be unique, because
// find stops at the first: in "A", "A", "B" a click on "A" would never reach "B".
int NextIndex(const std::vector<std::string>& names, const std::string& current) {
    const auto it = std::find(names.begin(), names.end(), current);
    if (it == names.end()) return -1;
    return static_cast<int>((static_cast<std::size_t>(it - names.begin()) + 1) % names.size());
}

} // namespace room_setting

// ---- the common cycler

RoomSettingCycler::RoomSettingCycler() { RegisterMessage("OnClick", &RoomSettingCycler::OnClick); }

void RoomSettingCycler::OnClick() {
    if (!IsMaster()) return;
    const std::vector<std::string> names = Names();
    const std::string current = Shown();
    const int next = room_setting::NextIndex(names, current);
    if (next >= 0) {
        // Cannot be past the end, since a valid next means the same search found current.
        const auto previous = static_cast<int>(std::find(names.begin(), names.end(), current) - names.begin());
        Selected(previous, next);
        Show(names[static_cast<std::size_t>(next)]);
        Store(next);
    }
    // Runs even when nothing matched, and last, so the receiver is called after the new value is
    // shown and stored.
    Forward();
}

void RoomSettingCycler::Show(const std::string& text) {
    if (label) label->SetTextKey(text);
}

// Returns the key given to Show, which is what the names are compared with. Without a label it is
// "", so normally no name matches.
std::string RoomSettingCycler::Shown() const { return label ? label->TextKey() : ""; }

void RoomSettingCycler::Forward() {
    if (forward && !function.empty()) forward->SendMessage(function, engine::SendMessageOptions::DontRequireReceiver);
}

engine::Routine RoomSettingCycler::ForwardWhenConnected() {
    while (!GameRoomService::Client().IsConnected()) co_await engine::WaitForSeconds(0.1f);
    // The master role is asked for only after the wait, when the client is connected.
    if (IsMaster() && forward) Forward();
}

void RoomSettingCycler::LogAndDisable() {
    Debug::Log(kPrepareToDelete);
    SetEnabled(false);
}

void RoomSettingCycler::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(forward);
}

// ---- modes

void multiplayer_changeModeButton::OnActivated() {
    // Everything is hidden first, so objects left active from before do not stay beside the chosen
    // one.
    for (const Mode& m : modes) ShowObject(m.activate, false);
    int chosen = IndexOf(modes, PlayerPrefsWrapper::GetString(pref, ""));
    // An unset or unknown stored name falls back to the first mode, which is stored at once.
    if (chosen < 0 && !modes.empty()) {
        chosen = 0;
        Store(0);
    }
    if (chosen >= 0) {
        Show(modes[static_cast<std::size_t>(chosen)].name);
        ShowObject(modes[static_cast<std::size_t>(chosen)].activate, true);
    }
    StartRoutine(ForwardWhenConnected());
}

std::vector<std::string> multiplayer_changeModeButton::Names() const { return EntryNames(modes); }

void multiplayer_changeModeButton::Store(int index) {
    PlayerPrefsWrapper::SetString(pref, modes[static_cast<std::size_t>(index)].name);
}

void multiplayer_changeModeButton::Selected(int previous, int index) {
    // Hiding comes before showing: in a list of one, previous and index are the same and the
    // object must end up shown.
    if (previous >= 0) ShowObject(modes[static_cast<std::size_t>(previous)].activate, false);
    ShowObject(modes[static_cast<std::size_t>(index)].activate, true);
}

void multiplayer_changeModeButton::SelectMode(const std::string& name) {
    const int index = IndexOf(modes, name);
    if (index < 0) return;
    // Must run before Show, because the previous mode is read from the label. Unlike a click, this
    // neither asks for the master role nor forwards.
    Selected(IndexOf(modes, Shown()), index);
    Show(name);
    Store(index);
}

void multiplayer_changeModeButton::RemapReferences(const engine::ReferenceMap& map) {
    // The base handles label and forward; the objects inside the modes are added here.
    RoomSettingCycler::RemapReferences(map);
    for (Mode& m : modes) map.Remap(m.activate);
}

// ---- difficulties

void multiplayer_changeDifficultyButton::OnActivated() { LogAndDisable(); }

void multiplayer_changeDifficultyButton::OnStart() { LogAndDisable(); }

std::vector<std::string> multiplayer_changeDifficultyButton::Names() const { return EntryNames(difficulties); }

void multiplayer_changeDifficultyButton::Store(int index) {
    PlayerPrefsWrapper::SetString(pref, difficulties[static_cast<std::size_t>(index)].name);
}

void multiplayer_changeDifficultyButton::Selected(int previous, int index) {
    if (previous >= 0) ShowObject(difficulties[static_cast<std::size_t>(previous)].activate, false);
    ShowObject(difficulties[static_cast<std::size_t>(index)].activate, true);
}

void multiplayer_changeDifficultyButton::SelectDifficulty(const std::string& name) {
    const int index = IndexOf(difficulties, name);
    if (index < 0) return;
    // The old difficulty is read from the label, so this too comes before Show.
    Selected(IndexOf(difficulties, Shown()), index);
    Show(name);
    Store(index);
}

void multiplayer_changeDifficultyButton::RemapReferences(const engine::ReferenceMap& map) {
    RoomSettingCycler::RemapReferences(map);
    for (Difficulty& d : difficulties) map.Remap(d.activate);
}

// ---- numbers

void RoomSettingNumberCycler::OnActivated() {
    // The label is needed before the first Show, since later clicks read the current number back
    // from it.
    if (!label) label = GetComponentInChildren<UILabelDynamic>(true);
    const std::vector<int>& numbers = Numbers();
    const int stored = PlayerPrefsWrapper::GetInt(pref, storedDefault_);
    const auto it = std::find(numbers.begin(), numbers.end(), stored);
    // A stored number that is no longer offered, or a default outside the list, is replaced by the
    // first number.
    if (it != numbers.end()) {
        Show(std::to_string(stored));
    } else if (!numbers.empty()) {
        Show(std::to_string(numbers.front()));
        Store(0);
    }
    StartRoutine(ForwardWhenConnected());
}

void RoomSettingNumberCycler::OnStart() { LogAndDisable(); }

std::vector<std::string> RoomSettingNumberCycler::Names() const {
    std::vector<std::string> names;
    // Keeps the order of Numbers(), so an index into these names is valid for Store as well.
    for (int n : Numbers()) names.push_back(std::to_string(n));
    return names;
}

void RoomSettingNumberCycler::Store(int index) {
    // Saves the number and not its index: with 2, 4 and 8 offered, index 2 stores 8.
    PlayerPrefsWrapper::SetInt(pref, Numbers()[static_cast<std::size_t>(index)]);
}
