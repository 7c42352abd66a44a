/*
 * Choosers that use the label's text as their current position: a tap finds that text in the list,
 * moves to the next entry with wrap-around and stores the new choice. Activation shows the stored
 * choice, or the first entry when the stored one is not listed. A tap does nothing while the label
 * shows a text outside the list. A separate button asks the lobby to change state.
 */
#include "menus/Tolmek_changeTimeButton.h"

#include <algorithm>
#include <cctype>

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

Tolmek_changeTimeButton::Tolmek_changeTimeButton() { RegisterMessage("OnClick", &Tolmek_changeTimeButton::OnClick); }

void Tolmek_changeTimeButton::OnActivated() {
    if (times.empty()) return;
    int t = PlayerPrefsWrapper::GetInt("gameTime", -1);
    if (t == -1) {
        t = 300;
        PlayerPrefsWrapper::SetInt("gameTime", t);
    }
    // The preference is in seconds and the list in minutes. The integer division drops leftover
    // seconds, so a stored 330 matches an entry of 5 and is left as it is.
    const bool listed = std::find(times.begin(), times.end(), t / 60) != times.end();
    const int shown = listed ? t / 60 : times.front();
    if (!listed) PlayerPrefsWrapper::SetInt("gameTime", shown * 60);
    if (timeLabel) timeLabel->SetText(std::to_string(shown));
}

void Tolmek_changeTimeButton::OnClick() {
    if (!timeLabel || times.empty()) return;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (std::to_string(times[i]) != timeLabel->text()) continue;
        // With times 3, 5 and 10 and "10" shown, (2 + 1) % 3 = 0 gives 3, stored as 180.
        const int next = times[(i + 1) % times.size()];
        timeLabel->SetText(std::to_string(next));
        PlayerPrefsWrapper::SetInt("gameTime", next * 60);
        return;
    }
}

void Tolmek_changeTimeButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(timeLabel); }

Tolmek_selectFromList::Tolmek_selectFromList() { RegisterMessage("OnClick", &Tolmek_selectFromList::OnClick); }

void Tolmek_selectFromList::OnActivated() {
    if (list.empty()) return;
    const std::string stored = PlayerPrefsWrapper::GetString(prefKey, "");
    Show(std::find(list.begin(), list.end(), stored) != list.end() ? stored : list.front());
}

void Tolmek_selectFromList::OnClick() {
    if (!label || list.empty()) return;
    const auto at = std::find(list.begin(), list.end(), label->text());
    if (at == list.end()) return;
    Show(list[(static_cast<std::size_t>(at - list.begin()) + 1) % list.size()]);
}

void Tolmek_selectFromList::Show(const std::string& entry) {
    // The label must be set first: Selection, called below, reads the label's text and not entry.
    if (label) label->SetText(entry);
    PlayerPrefsWrapper::SetString(prefKey, entry);
    if (forwardTo && !function.empty())
        forwardTo->SendMessage(function, engine::Value(Selection()), engine::SendMessageOptions::DontRequireReceiver);
}

std::vector<std::string> Tolmek_selectFromList::Selection() const {
    const std::string text = label ? label->text() : "";
    // The empty test guards end() - 1, which is undefined on an empty vector.
    if (Lower(text) == "all") return list.empty() ? list : std::vector<std::string>(list.begin(), list.end() - 1);
    return {text};
}

void Tolmek_selectFromList::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(forwardTo);
}

ButtonMultiplayerJoin::ButtonMultiplayerJoin() { RegisterMessage("OnClick", &ButtonMultiplayerJoin::OnClick); }

void ButtonMultiplayerJoin::OnClick() {
    if (NetworkLobby* lobby = NetworkLobby::Instance.get()) lobby->NextState("JointHostState");
}
