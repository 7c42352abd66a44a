/*
 * Turns a carousel's "OnSelectItem" message into a stored preference. Each constructor registers
 * its class's handler under that name. The four setters then look for an information component on
 * the object they are sent, and a null object or one without that component leaves the preferences
 * as they were. Tolmek_showSelected stores nothing and only logs.
 */
#include "menus/CareerForwarders.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "garage/FlagLists.h"
#include "menus/LevelInformation.h"

void RetiredBehaviour::OnStart() {
    Debug::LogError("prepare to delete. should i keep this ");
    SetEnabled(false);
}

Tolmek_arenaSetter::Tolmek_arenaSetter() { RegisterMessage("OnSelectItem", &Tolmek_arenaSetter::OnSelectItem); }

void Tolmek_arenaSetter::OnSelectItem(engine::GameObject* level) {
    auto* info = level ? level->GetComponent<LevelInformation>() : nullptr;
    // A locked level is refused, so "scene" keeps the last accepted choice.
    if (!info || info->isLocked) return;
    PlayerPrefsWrapper::SetString("scene", info->name);
    Debug::Log("you select scene " + info->name);
}

Tolmek_flagSetter::Tolmek_flagSetter() { RegisterMessage("OnSelectItem", &Tolmek_flagSetter::OnSelectItem); }

void Tolmek_flagSetter::OnSelectItem(engine::GameObject* flag) {
    auto* info = flag ? flag->GetComponent<flagInformation>() : nullptr;
    if (!info) return;
    PlayerPrefsWrapper::SetString("driver_flag_texture", info->fileName);
    Debug::Log("you select flag " + info->fileName);
}

Tolmek_TimeSetter::Tolmek_TimeSetter() { RegisterMessage("OnSelectItem", &Tolmek_TimeSetter::OnSelectItem); }

void Tolmek_TimeSetter::OnSelectItem(engine::GameObject* level) {
    auto* info = level ? level->GetComponent<LevelInformation>() : nullptr;
    if (!info) return;
    PlayerPrefsWrapper::SetString("TimeTrialDifficult", info->name);
    Debug::Log("you select TimeTrialDifficult " + info->name);
}

gameTypeSetter::gameTypeSetter() { RegisterMessage("OnSelectItem", &gameTypeSetter::OnSelectItem); }

std::string gameTypeSetter::TypeOf(const std::string& itemName) {
    // The match is exact, case included: "Time Mode" gives "time", while "time mode" falls through
    // to the empty string.
    if (itemName == "Path Mode") return "path";
    if (itemName == "Time Mode") return "time";
    if (itemName == "Free Mode") return "free";
    return "";
}

void gameTypeSetter::OnSelectItem(engine::GameObject* level) {
    auto* info = level ? level->GetComponent<LevelInformation>() : nullptr;
    if (!info) return;
    // An item outside the three modes stores an empty string over the earlier type instead of
    // keeping it. The log line below shows the item's name, not the stored value.
    PlayerPrefsWrapper::SetString("gameType", TypeOf(info->name));
    Debug::Log("you select game type " + info->name);
}

Tolmek_showSelected::Tolmek_showSelected() { RegisterMessage("OnSelectItem", &Tolmek_showSelected::OnSelectItem); }

void Tolmek_showSelected::OnSelectItem(engine::GameObject*) { Debug::LogError("THIS IS USED"); }
