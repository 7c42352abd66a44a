/*
 * Shows the player's friends and groups as clickable rows and keeps those rows in step with the
 * stored records. Each manager loads its records at start, builds one row per record, and saves on
 * destruction. Adding or removing goes to the record store first; the row and the event follow
 * only if the store accepts the change. A row is named after its record's key, which links the
 * record, the row lookup and the click parameter.
 */
#include "social/GroupsManager.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/UIButtonTriggered.h"

namespace {

void Raise(engine::Event<const std::string&>& event, const std::string& key) {
    if (event.ListenerCount() > 0) event.Raise(key);
}

std::string ServerMs() { return std::to_string(NetworkLobby::ServerTime()); }

} // namespace

// A row already marked for destruction counts as absent, so callers do not get an object that is
// about to vanish.
engine::GameObject* ChatListRows::GetButton(const std::string& key) const {
    if (!Table) return nullptr;
    engine::Transform* t = Table->transform()->Find(key);
    return t && !t->gameObject()->destroyPending() ? t->gameObject() : nullptr;
}

// Here function must be a message name registered by the manager, such as "LoadFriend", because
// the click is sent to this object with the key as its parameter. Returns null if the table or the
// template is unset.
engine::GameObject* ChatListRows::MakeRow(const std::string& key, const std::string& label, const std::string& function) {
    if (!Table || !rowTemplate) return nullptr;
    engine::GameObject* row = engine::Instantiate(rowTemplate.get(), Table->transform());
    row->SetName(key);
    row->transform()->SetLocalPosition({0, 0, 0});
    // Takes the template's own scale again, so the row's size does not depend on how it was
    // attached to the table.
    row->transform()->SetLocalScale(rowTemplate->transform()->localScale());
    auto* click = row->GetComponent<UIButtonMessageParam>();
    if (!click) click = row->AddComponent<UIButtonMessageParam>();
    click->target = gameObject();
    click->functionName = function;
    click->parameter = key;
    if (engine::Transform* l = row->transform()->Find("label"))
        if (auto* text = l->gameObject()->GetComponent<engine::UILabel>()) text->SetText(label);
    row->SetActive(true);
    Select(row, false);
    // Asks the table to lay out its rows again; the zero position set above is just a starting
    // point.
    Table->repositionNow = true;
    return row;
}

void ChatListRows::DestroyRow(const std::string& key) {
    if (engine::GameObject* row = GetButton(key)) engine::DestroyImmediate(row);
    if (Table) Table->repositionNow = true;
}

void ChatListRows::ClearRows() {
    if (!Table) return;
    // Works on a copy of the child list, because destroying a row changes the table's own list
    // during the loop.
    const std::vector<engine::Transform*> rows = Table->transform()->children();
    for (engine::Transform* child : rows) engine::DestroyImmediate(child->gameObject());
    Table->repositionNow = true;
}

// A null row, or one without a "texture" child holding a sprite, is skipped.
void ChatListRows::Select(engine::GameObject* row, bool on) {
    engine::Transform* t = row ? row->transform()->Find("texture") : nullptr;
    auto* picture = t ? t->gameObject()->GetComponent<engine::UISprite>() : nullptr;
    if (picture) picture->SetColor(on ? selectedColour : normalColour);
}

void ChatListRows::UnSelectAll() {
    if (!Table) return;
    for (engine::Transform* child : Table->transform()->children()) Select(child->gameObject(), false);
}

void ChatListRows::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Table);
    map.Remap(rowTemplate);
}

// ---- friends

FriendsManager::FriendsManager() { RegisterMessage("LoadFriend", &FriendsManager::LoadFriend); }

void FriendsManager::OnCreate() { Instance = this; }

void FriendsManager::OnStart() { Load(); }

void FriendsManager::OnDestroyed() {
    // Changes made during the session are written here; adding or removing a friend does not call
    // Save itself.
    Save();
    if (Instance.get() == this) Instance = nullptr;
}

void FriendsManager::Load() {
    if (!Table) Table = GetComponent<engine::UITable>();
    // Clearing first lets Load be called again without doubling the rows.
    ClearRows();
    friends.Load();
    for (const auto& [key, record] : friends.MyFriends) MakeRow(key, key, "LoadFriend");
}

void FriendsManager::Save() const { friends.Save(); }

bool FriendsManager::AddFriend(const AddFriendMessage& request) {
    // The store decides whether the request is accepted. On refusal there is no event and no new
    // row.
    if (!friends.AddFriend(request, ServerMs())) return false;
    const std::string key = request.Sender.value_or("");
    // Listeners run before the row exists, so GetButton would not find the new friend yet.
    Raise(OnFriendAdded, key);
    MakeRow(key, key, "LoadFriend");
    return true;
}

bool FriendsManager::RemoveFriend(const std::string& friendKey) {
    if (!friends.RemoveFriend(friendKey)) return false;
    // Raised while the row still exists; RemoveGroup does the opposite and destroys the row first.
    Raise(OnFriendRemoved, friendKey);
    DestroyRow(friendKey);
    return true;
}

void FriendsManager::LoadFriend(std::string friendKey) { Debug::Log("LoadFriend : " + friendKey); }

// ---- groups

GroupsManager::GroupsManager() { RegisterMessage("LoadGroup", &GroupsManager::LoadGroup); }

void GroupsManager::OnCreate() { Instance = this; }

void GroupsManager::OnStart() { Load(); }

void GroupsManager::OnDestroyed() {
    Save();
    if (Instance.get() == this) Instance = nullptr;
}

void GroupsManager::Load() {
    if (!Table) Table = GetComponent<engine::UITable>();
    ClearRows();
    groups.Load();
    // Rows are keyed by id and labelled by name, so two groups with the same name keep separate
    // rows.
    for (const auto& [id, group] : groups.MyGroups) MakeRow(id, group.GroupName.value_or(""), "LoadGroup");
}

void GroupsManager::Save() const { groups.Save(); }

bool GroupsManager::AddGroup(const Group& group) {
    if (!groups.AddGroup(group, ConfigFile::UserId())) return false;
    const std::string id = group.GroupId.value_or("");
    Raise(OnGroupAdded, id);
    MakeRow(id, group.GroupName.value_or(""), "LoadGroup");
    return true;
}

bool GroupsManager::RemoveGroup(const Group& group) {
    // The id is copied before the removal, since group may refer to the very record being erased.
    const std::string id = group.GroupId.value_or("");
    if (!groups.RemoveGroup(group)) return false;
    DestroyRow(id);
    Raise(OnGroupRemoved, id);
    return true;
}

// Membership changes touch just the stored group: the rows show no members, and no event is raised
// here.
bool GroupsManager::AddMember(const std::string& groupId, const std::string& member) { return groups.AddMember(groupId, member); }

bool GroupsManager::RemoveMember(const std::string& groupId, const std::string& member) {
    return groups.RemoveMember(groupId, member);
}

void GroupsManager::LoadGroup(std::string groupId) {
    Debug::Log("LoadGroup : " + groupId);
    // The row is looked up before anything is unselected, so an unknown id leaves the current
    // selection in place.
    engine::GameObject* row = GetButton(groupId);
    if (!row) return;
    UnSelectAll();
    Select(row, true);
}
