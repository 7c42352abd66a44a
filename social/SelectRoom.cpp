/*
 * Steps through the names of the groups a user can be invited to and sends the invitation for the
 * one shown. Setup must run first, since it stores the user and fills the list. The choice is kept
 * as a name rather than a position, so the arrows find it in the list again at each press.
 * Selecting and cancelling both end by destroying the dialog's topmost object.
 */
#include "social/SelectRoom.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "social/ChatManager.h"
#include "social/GroupsManager.h"
#include "ui/Translations.h"

SelectGroup::SelectGroup() {
    RegisterMessage("DoSelect", &SelectGroup::DoSelect);
    RegisterMessage("DoCancel", &SelectGroup::DoCancel);
    RegisterMessage("Previous", &SelectGroup::Previous);
    RegisterMessage("Next", &SelectGroup::Next);
}

void SelectGroup::Show(const std::string& text) {
    selection = text;
    // Group names are the players' own; only the empty list's notice is translated.
    if (selectionLabel) selectionLabel->SetText(text == kNoGroupLeft ? Translations::Get(text) : text);
}

void SelectGroup::Setup(const std::string& user) {
    userId = user;
    PopupList.clear();
    if (GroupsManager* groups = GroupsManager::Instance) PopupList = groups->groups.GroupsToInvite(user);
    Show(PopupList.empty() ? kNoGroupLeft : PopupList.front());
}

void SelectGroup::Previous() {
    if (PopupList.empty()) return;
    auto it = std::find(PopupList.begin(), PopupList.end(), selection);
    const std::size_t at = it == PopupList.end() ? 0 : static_cast<std::size_t>(it - PopupList.begin());
    // The size is added before subtracting so that the unsigned value cannot drop below zero: of 3
    // groups, from 0 it gives (0 + 3 - 1) % 3 = 2, the last.
    Show(PopupList[(at + PopupList.size() - 1) % PopupList.size()]);
}

void SelectGroup::Next() {
    if (PopupList.empty()) return;
    auto it = std::find(PopupList.begin(), PopupList.end(), selection);
    const std::size_t at = it == PopupList.end() ? 0 : static_cast<std::size_t>(it - PopupList.begin());
    // Wraps at the end: of 3 groups, from 2 it gives 0.
    Show(PopupList[(at + 1) % PopupList.size()]);
}

void SelectGroup::DoSelect() {
    GroupsManager* groups = GroupsManager::Instance;
    // The empty list is tested first, so the notice held in selection is not looked up as a group
    // name.
    const Group* group = PopupList.empty() || !groups ? nullptr : groups->GetGroupByName(selection);
    if (!group) Debug::Log("No group left to join : " + selection);
    else if (ChatManager::Instance) ChatManager::Instance->SendInviteGroupRequest(userId, group->GroupId.value_or(""));
    DoCancel();
}

void SelectGroup::DoCancel() { engine::Destroy(gameObject()->transform()->root()->gameObject()); }

void SelectGroup::RemapReferences(const engine::ReferenceMap& map) { map.Remap(selectionLabel); }
