/*
 * Stores a chosen quick-race preset in the player preferences and mirrors it in the menu labels.
 * Both components register Activate under a message name in their constructors, so the work starts
 * when that message arrives, not on a frame. Stored values are written whatever the labels are,
 * because Show skips a label reference that is not set.
 */
#include "menus/QuickRacePresets.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "menus/CatalogueJson.h"
#include "ui/UILabelDynamic.h"

namespace {

constexpr const char* kDeprecated = "prepare to delete. should i keep this ";

void Show(const engine::Ref<UILabelDynamic>& label, const std::string& text) {
    if (label) label->SetTextKey(text);
}

} // namespace

difficultyInfo::difficultyInfo() { RegisterMessage("Activate", &difficultyInfo::Activate); }

// Disabling the component does not take back the message registered in the constructor, and
// Activate makes no check of the enabled state.
void difficultyInfo::OnStart() {
    Debug::LogError(kDeprecated, this);
    SetEnabled(false);
}

void difficultyInfo::Activate() {
    const std::string gameType = PlayerPrefsWrapper::GetString("selected_gameType", "lap");
    Debug::Log("OnClick");
    PlayerPrefsWrapper::SetString(diffkey, diffValue);
    PlayerPrefsWrapper::SetInt(lapKey, lapValue);
    Show(lapsLabel, std::to_string(lapValue));
    PlayerPrefsWrapper::SetInt(oppKey, oppValue);
    PlayerPrefsWrapper::SetInt(timeKey, timeValue);
    PlayerPrefsWrapper::SetInt(xpKey, xpValue);
    PlayerPrefsWrapper::SetInt(moneyKey, moneyValue);
    PlayerPrefsWrapper::SetInt(starKey, starValue);
    // By now every preference and the lap label are written. Practice stops here so that zeros
    // gameTypeInfo::Activate may have put in the same labels are not overwritten.
    if (catalogue::Lower(gameType) == "practice") return;
    Show(oppLabel, std::to_string(oppValue));
    Show(moneyLabel, std::to_string(moneyValue));
    Show(xpLabel, std::to_string(xpValue));
    Show(starLabel, std::to_string(starValue));
}

void difficultyInfo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(lapsLabel);
    map.Remap(oppLabel);
    map.Remap(moneyLabel);
    map.Remap(xpLabel);
    map.Remap(starLabel);
}

gameTypeInfo::gameTypeInfo() { RegisterMessage("Activate", &gameTypeInfo::Activate); }

void gameTypeInfo::OnStart() {
    Debug::LogError(kDeprecated, this);
    SetEnabled(false);
}

void gameTypeInfo::Activate() {
    Debug::Log("OnClick");
    PlayerPrefsWrapper::SetString(key, name);
    Show(gameTypeLabel, name);
    if (catalogue::Lower(name) != "practice") return;
    // The list holds addresses, so no reference is copied.
    for (const auto* label : {&oppLabel, &moneyLabel, &xpLabel, &starLabel}) Show(*label, "0");
}

void gameTypeInfo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(gameTypeLabel);
    map.Remap(oppLabel);
    map.Remap(moneyLabel);
    map.Remap(xpLabel);
    map.Remap(starLabel);
}
