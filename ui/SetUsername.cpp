/*
 * Carries text between an input field and a preference. RefreshText fills the field on start and
 * on activation, and OnSubmit writes it back; input changes also go through OnSubmit, so the
 * stored value follows the typing.
 */
#include "ui/SetUsername.h"

#include "core/Debug.h"
#include "core/MessageArg.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "ui/UIInputDynamic.h"

SetUsername::SetUsername() {
    RegisterMessage("OnSubmit", &SetUsername::OnSubmit);
    RegisterMessage("OnInputChanged", &SetUsername::OnInputChanged);
}

void SetUsername::RefreshText() {
    input = GetComponent<UIInputDynamic>();
    if (!input) return;
    // A profile without the key shows the profile's name.
    input->SetText(profileKey.empty() ? PlayerPrefsWrapper::GetString(key, "")
                                      : PlayerPrefsWrapper::GetStringFromProfile(profileKey, key, profileKey));
}

void SetUsername::OnSubmit() {
    // A message may arrive before RefreshText has found the field.
    if (!input) input = GetComponent<UIInputDynamic>();
    if (!input) return;
    const std::string& text = input->mText;
    // The choice of store must match the one in RefreshText, or the field would later show text
    // from another place.
    if (profileKey.empty()) PlayerPrefsWrapper::SetString(key, text);
    else PlayerPrefsWrapper::SetStringToProfile(profileKey, key, text);
    if (input->isPassword) Debug::Log("UIButtonSetPlayerPref : key is " + key);
    else Debug::Log("UIButtonSetPlayerPref : key is " + key + " -- val is   " + text);
    PlayerPrefsWrapper::Save();
}

void SetUsername::OnInputChanged(MessageArg) { OnSubmit(); }

void SetUsername::RemapReferences(const engine::ReferenceMap& map) { map.Remap(input); }
