/*
 * Runs the dialog that adds a chat group. DoCreate trims the typed name, builds a Group from it
 * and the player's id, adds it to GroupsManager and closes through DoCancel, which also clears the
 * field.
 */
#include "social/CreateGroup.h"

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "social/GroupsManager.h"
#include "ui/UIInputDynamic.h"

CreateGroup::CreateGroup() {
    RegisterMessage("DoCreate", &CreateGroup::DoCreate);
    RegisterMessage("DoCancel", &CreateGroup::DoCancel);
}

namespace create_group {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // For " Red " first is 1 and the last kept index is 3, so the length is 3 - 1 + 1 = 3.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace create_group

void CreateGroup::DoCreate() {
    const std::string name = create_group::Trimmed(inputLabel ? inputLabel->text() : "");
    if (name.empty()) return;
    Group group;
    group.GroupId = ConfigFile::UserId() + "_" + name;
    group.GroupName = name;
    group.Owner = ConfigFile::UserId();
    group.MaxLimit = LocalGroups::kMaxLimit;
    group.LastUpdated = std::to_string(NetworkLobby::ServerTime());
    if (GroupsManager* groups = GroupsManager::Instance) groups->AddGroup(group);
    // The dialog closes even when there was no GroupsManager to take the group.
    DoCancel();
}

void CreateGroup::DoCancel() {
    if (inputLabel) {
        inputLabel->SetSelected(false);
        inputLabel->SetText("");
    }
    gameObject()->SetActive(false);
}

void CreateGroup::Open() {
    gameObject()->SetActive(true);
    if (inputLabel) {
        inputLabel->SetText("");
        inputLabel->SetSelected(true);
    }
}

void CreateGroup::RemapReferences(const engine::ReferenceMap& map) { map.Remap(inputLabel); }
