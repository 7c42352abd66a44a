/*
 * Stores a string preference when "OnClick" arrives, taking it from the fixed val or from a
 * label's text at that moment. Both buttons write through Store, which also logs the pair.
 */
#include "ui/UIButtonSetPlayerPref.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/ui/UILabel.h"

namespace {

void Store(const std::string& key, const std::string& value) {
    PlayerPrefsWrapper::SetString(key, value);
    Debug::Log("UIButtonSetPlayerPref : key is " + key + " -- val is   " + value);
}

} // namespace

UIButtonSetPlayerPref::UIButtonSetPlayerPref() { RegisterMessage("OnClick", &UIButtonSetPlayerPref::OnClick); }

void UIButtonSetPlayerPref::OnClick() {
    if (enabled()) Store(key, val);
}

UIButtonSetPlayerPrefFromLabel::UIButtonSetPlayerPrefFromLabel() {
    RegisterMessage("OnClick", &UIButtonSetPlayerPrefFromLabel::OnClick);
}

void UIButtonSetPlayerPrefFromLabel::OnClick() {
    // Without a label nothing is written, so the stored value stays.
    if (label) Store(key, label->text());
}

void UIButtonSetPlayerPrefFromLabel::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
