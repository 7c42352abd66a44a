#include "menus/PreferenceToggles.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"

ActivateFromPlayerPref::ActivateFromPlayerPref() { RegisterMessage("DoActivate", &ActivateFromPlayerPref::DoActivate); }

void ActivateFromPlayerPref::DoActivate() {
    for (const auto& a : activators)
        if (a.obj) a.obj->SetActive(PlayerPrefsWrapper::GetString(a.key, "") == a.val);
}

void ActivateFromPlayerPref::OnActivated() { DoActivate(); }

void ActivateFromPlayerPref::OnStart() { DoActivate(); }

void ActivateFromPlayerPref::OnDeactivated() {
    for (const auto& a : activators)
        if (a.obj) a.obj->SetActive(false);
}

void ActivateFromPlayerPref::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& a : activators) map.Remap(a.obj);
}

engine::UILabel* LabelPlayerPref::Label() {
    if (!label) label = GetComponent<engine::UILabel>();
    return label.get();
}

void LabelPlayerPref::Show() {
    engine::UILabel* shown = Label();
    if (!shown) return;
    shown->SetText(PlayerPrefsWrapper::GetString(key, defaultValue));
    oldText = shown->text();
}

void LabelPlayerPref::OnActivated() { Show(); }

void LabelPlayerPref::OnStart() { Show(); }

void LabelPlayerPref::OnFrame() {
    engine::UILabel* shown = label.get();
    if (!shown || shown->text() == oldText) return;
    oldText = shown->text();
    PlayerPrefsWrapper::SetString(key, oldText);
}

void LabelPlayerPref::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
