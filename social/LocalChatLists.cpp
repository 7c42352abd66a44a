/*
 * Keeps chat friends and groups as vectors of key and record pairs, and converts them to and from
 * JSON text in the player preferences. Both classes share the templates below for reading, writing
 * and searching. Changes touch memory only: Load must come before them and Save after them for the
 * lists to last.
 */
#include "social/LocalChatLists.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"

namespace {

// Reading is all or nothing: a single unreadable record empties the whole list. Empty text, as
// when nothing has been stored, gives an empty list without a log entry. The ordered JSON type
// preserves the order of the entries.
template <class R>
std::vector<std::pair<std::string, R>> ReadMap(const std::string& text, const std::string& what) {
    std::vector<std::pair<std::string, R>> out;
    if (text.empty()) return out;
    // With exceptions switched off, broken text yields a discarded value, which the object test
    // below catches along with arrays and plain values.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Debug::LogError("chat: unreadable " + what + ", starting empty");
        return out;
    }
    for (const auto& [key, value] : j.items()) {
        R record;
        if (!imjson::Reader::ReadObject(nlohmann::json(value), record)) {
            Debug::LogError("chat: unreadable " + what + " entry " + key + ", starting empty");
            // Returns a fresh list, discarding the entries already read.
            return {};
        }
        if (!key.empty()) out.emplace_back(key, std::move(record));
    }
    return out;
}

// An empty list is written as "{}". If a key occurred twice the later record would win, so the add
// methods refuse known keys.
template <class R>
std::string WriteMap(const std::vector<std::pair<std::string, R>>& entries) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, record] : entries) j[key] = imjson::Writer::WriteObject(record);
    // Writes one line. Invalid UTF-8 in a name or id is replaced, where the default handler would
    // throw and the save would fail.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class R>
auto FindIn(std::vector<std::pair<std::string, R>>& entries, const std::string& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
}

void Store(const std::string& key, const std::string& text) {
    PlayerPrefsWrapper::SetString(key, text);
    PlayerPrefsWrapper::Save();
}

} // namespace

void LocalFriends::Read(const std::string& text) { MyFriends = ReadMap<ChatFriend>(text, kPreference); }
std::string LocalFriends::Write() const { return WriteMap(MyFriends); }
void LocalFriends::Load() { Read(PlayerPrefsWrapper::GetString(kPreference, "")); }
void LocalFriends::Save() const { Store(kPreference, Write()); }

// The cast only lets the non-const FindIn be reused; nothing is changed. The pointer is good until
// the list is next changed.
const ChatFriend* LocalFriends::Find(const std::string& key) const {
    auto it = FindIn(const_cast<LocalFriends*>(this)->MyFriends, key);
    return it == MyFriends.end() ? nullptr : &it->second;
}

// The sender's id serves as both the key and FriendId, and serverMs becomes LastUpdated.
bool LocalFriends::AddFriend(const AddFriendMessage& request, const std::string& serverMs) {
    const std::string key = request.Sender.value_or("");
    if (Find(key)) {
        Debug::Log(key + " already exist");
        return false;
    }
    MyFriends.emplace_back(key, ChatFriend{key, request.ChannelName, serverMs});
    Debug::Log("Added friend : " + key + " in friend list");
    return true;
}

bool LocalFriends::RemoveFriend(const std::string& key) {
    auto it = FindIn(MyFriends, key);
    if (it == MyFriends.end()) {
        Debug::Log("Remove friend : " + key + " not found");
        return false;
    }
    MyFriends.erase(it);
    Debug::Log("Remove " + key + " in friend list");
    return true;
}

void LocalGroups::Read(const std::string& text) { MyGroups = ReadMap<Group>(text, kPreference); }
std::string LocalGroups::Write() const { return WriteMap(MyGroups); }
void LocalGroups::Load() { Read(PlayerPrefsWrapper::GetString(kPreference, "")); }
void LocalGroups::Save() const { Store(kPreference, Write()); }

// Points into the vector, so adding or removing a group may leave the pointer dangling.
Group* LocalGroups::Find(const std::string& groupId) {
    auto it = FindIn(MyGroups, groupId);
    return it == MyGroups.end() ? nullptr : &it->second;
}

bool LocalGroups::AddGroup(Group group, const std::string& ownId) {
    const std::string id = group.GroupId.value_or("");
    if (Find(id)) {
        Debug::Log("Add Group : " + id + " already exist");
        return false;
    }
    // Changes the method's own copy of the group, not the caller's. With members "7" and own id
    // "9" the stored group has "7" and "9"; an id already present isn't added twice.
    if (std::find(group.Members.begin(), group.Members.end(), ownId) == group.Members.end()) group.Members.push_back(ownId);
    MyGroups.emplace_back(id, std::move(group));
    return true;
}

// Only the GroupId of the argument counts; its other fields may differ from the stored group.
bool LocalGroups::RemoveGroup(const Group& group) {
    const std::string id = group.GroupId.value_or("");
    auto it = FindIn(MyGroups, id);
    if (it == MyGroups.end()) {
        Debug::Log("Remove Group : " + id + " doesn't exist");
        return false;
    }
    MyGroups.erase(it);
    return true;
}

// False means the group is unknown. A user who is already a member is not added again, and the
// result is still true.
bool LocalGroups::AddMember(const std::string& groupId, const std::string& member) {
    Group* group = Find(groupId);
    if (!group) {
        Debug::LogError("AddMember : group " + groupId + " doesn't exist");
        return false;
    }
    if (std::find(group->Members.begin(), group->Members.end(), member) == group->Members.end()) group->Members.push_back(member);
    return true;
}

bool LocalGroups::RemoveMember(const std::string& groupId, const std::string& member) {
    Group* group = Find(groupId);
    if (!group) {
        Debug::LogError("RemoveMember : group " + groupId + " doesn't exist");
        return false;
    }
    // Removes every equal entry; a user who wasn't a member changes nothing and still gives true.
    std::erase(group->Members, member);
    return true;
}

const Group* LocalGroups::GetGroupByName(const std::string& name) const {
    for (const auto& [id, group] : MyGroups)
        if (group.GroupName == name) return &group;
    return nullptr;
}

std::optional<Group> LocalGroups::CreateGroup(const std::string& name, const std::string& ownId, const std::string& serverMs) {
    if (name.empty()) return std::nullopt;
    Group group;
    // The id joins player and name: "42" and "Racers" give "42_Racers", so two players can use the
    // same name without sharing an id.
    group.GroupId = ownId + "_" + name;
    group.GroupName = name;
    group.Owner = ownId;
    group.MaxLimit = kMaxLimit;
    group.LastUpdated = serverMs;
    AddGroup(group, ownId);
    // Reads the group back because AddGroup added the owner to its own copy, not to the local one.
    // If the id was already known, AddGroup declined and the caller receives a copy of the
    // existing group unchanged.
    return Find(*group.GroupId) ? std::optional<Group>(*Find(*group.GroupId)) : std::nullopt;
}

// A group without a name still takes a place in the result, as an empty string.
std::vector<std::string> LocalGroups::GroupsToInvite(const std::string& userId) const {
    std::vector<std::string> names;
    for (const auto& [id, group] : MyGroups)
        if (std::find(group.Members.begin(), group.Members.end(), userId) == group.Members.end())
            names.push_back(group.GroupName.value_or(""));
    return names;
}
