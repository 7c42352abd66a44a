#pragma once
// The chat's own lists kept on the device: chat friends ("MyFriends") and chat groups
// ("MyGroups"), each a JSON object of records named by key, in the order added. Text that
// is not such an object gives an empty list; an entry under an empty key is left out.
#include <string>
#include <utility>
#include <vector>

#include "social/ChatMessages.h"

struct ChatFriend {
    Text FriendId, ChannelName, LastUpdated;
    template <class V> void Visit(V& v) { v("FriendId", FriendId); v("ChannelName", ChannelName); v("LastUpdated", LastUpdated); }
};

class LocalFriends {
public:
    static inline const std::string kPreference = "MyFriends";
    std::vector<std::pair<std::string, ChatFriend>> MyFriends;

    void Read(const std::string& text);
    std::string Write() const;
    void Load();          // from the profile's preference
    void Save() const;    // to it, then the preferences are saved

    const ChatFriend* Find(const std::string& key) const;
    // The request's sender as friend, from the channel it came on; false (logged) when known.
    bool AddFriend(const AddFriendMessage& request, const std::string& serverMs);
    bool RemoveFriend(const std::string& key);
};

class LocalGroups {
public:
    static inline const std::string kPreference = "MyGroups";
    static constexpr int kMaxLimit = 5;
    std::vector<std::pair<std::string, Group>> MyGroups;

    void Read(const std::string& text);
    std::string Write() const;
    void Load();
    void Save() const;

    Group* Find(const std::string& groupId);
    // Stores the group with the player among its members; false (logged) when the id is known.
    bool AddGroup(Group group, const std::string& ownId);
    bool RemoveGroup(const Group& group);
    bool AddMember(const std::string& groupId, const std::string& member);
    bool RemoveMember(const std::string& groupId, const std::string& member);
    // The first group of that name in the order added; none when no group has it.
    const Group* GetGroupByName(const std::string& name) const;
    // A new group of the player's; none for an empty name.
    std::optional<Group> CreateGroup(const std::string& name, const std::string& ownId, const std::string& serverMs);
    // Names of the groups the user is not a member of, in order.
    std::vector<std::string> GroupsToInvite(const std::string& userId) const;
};
