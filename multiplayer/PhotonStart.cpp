/*
 * Begins loading the chosen track when a room's start button is pressed. The button is disabled at
 * OnStart and waits for a call of SetPressable from elsewhere; its own press disables it again, so
 * one enabling serves for one press.
 */
#include "multiplayer/PhotonStart.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "menus/TrackListData.h"
#include "multiplayer/ProModeButton.h"
#include "startup/LoadMultiplayerLevelCommand.h"

PhotonStart::PhotonStart() { RegisterMessage("OnPress", &PhotonStart::OnPress); }

void PhotonStart::OnStart() { SetPressable(gameObject(), false); }

std::string PhotonStart::ChosenTrack() {
    std::string track = PlayerPrefsWrapper::GetString("gameTrack", "");
    // The saved choice wins. With no saved track and no catalogue entry the result is an empty
    // string, which OnPress passes on as it is.
    if (track.empty())
        if (auto* list = TrackListData::Instance(); list && !list->tracks.empty()) track = list->tracks.front().name;
    return track;
}

// A UIButton takes the state itself, and the collider is switched only on objects without one.
// Keyboard navigation follows in both cases, and a null object is ignored.
void PhotonStart::SetPressable(engine::GameObject* obj, bool on) {
    if (!obj) return;
    // Greyed rather than hidden: the button's tint shows it cannot be pressed.
    if (auto* button = obj->GetComponent<engine::UIButton>()) button->SetIsEnabled(on);
    else if (auto* collider = obj->GetComponent<engine::UIBoxCollider>()) collider->SetEnabled(on);
    if (auto* keys = obj->GetComponent<engine::UIKeyNavigation>()) keys->SetEnabled(on);
}

void PhotonStart::OnPress(bool isPressed) {
    if (!isPressed) return;
    if (ProModeButton::instance) ProModeButton::instance->gameObject()->SetActive(false);
    LoadPhotonLevelCommand::Load(ChosenTrack());
    if (auto* garageButton = engine::GameObject::Find("garageButton")) garageButton->SetActive(false);
    // Stops a second press from starting the load again.
    SetPressable(gameObject(), false);
}
