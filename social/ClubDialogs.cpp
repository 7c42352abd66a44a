/*
 * Club dialogs are attached to the club screen through GuiManager; a dialog is left where it is
 * when that screen is not found.
 */
#include "social/ClubDialogs.h"

#include "engine/GameObject.h"
#include "ui/GuiManager.h"

namespace club_dialogs {

engine::GameObject* Under(engine::GameObject* dialog) {
    if (dialog && engine::GameObject::Find(kClubScreen)) GuiManager::PushGui(dialog, kClubScreen);
    return dialog;
}

void PushTemplate(const std::string& resource) {
    if (resource.empty()) return;
    GuiManager::PushGui(resource, kClubScreen);
}

} // namespace club_dialogs
