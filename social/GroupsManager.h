#pragma once
// The chat's two lists kept on the device, each shown as a table of rows: chat friends
// (FriendsManager, "MyFriends") and chat groups (GroupsManager, "MyGroups"). A list is read when
// its component starts and written when it is destroyed. Rows are copies of a row template
// with a picture "texture" and a label "label"; a row click selects it (groups) or is logged.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/LocalChatLists.h"

namespace engine {
class GameObject;
class UITable;
}

// What the two managers share: the table, the row template and the rows' looks.
class ChatListRows : public engine::Behaviour {
public:
    engine::Ref<engine::UITable> Table;
    engine::Ref<engine::GameObject> rowTemplate;
    engine::Color normalColour{1, 1, 1, 1}, selectedColour{1, 0.8f, 0.3f, 1};

    ChatListRows() = default;
    ChatListRows(const ChatListRows&) = default;

    // The row of that key, or null.
    engine::GameObject* GetButton(const std::string& key) const;
    void UnSelectAll();

protected:
    // A row named by the key, labelled, whose click sends function with the key to this object.
    engine::GameObject* MakeRow(const std::string& key, const std::string& label, const std::string& function);
    void DestroyRow(const std::string& key);
    void ClearRows();
    void Select(engine::GameObject* row, bool on);
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class FriendsManager : public ChatListRows {
public:
    static inline engine::Ref<FriendsManager> Instance;
    static inline engine::Event<const std::string&> OnFriendAdded, OnFriendRemoved;
    LocalFriends friends;

    FriendsManager();
    FriendsManager(const FriendsManager&) = default;

    void Load();
    void Save() const;
    bool AddFriend(const AddFriendMessage& request);
    bool RemoveFriend(const std::string& friendKey);
    void LoadFriend(std::string friendKey);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};

class GroupsManager : public ChatListRows {
public:
    static inline engine::Ref<GroupsManager> Instance;
    static inline engine::Event<const std::string&> OnGroupAdded, OnGroupRemoved;
    LocalGroups groups;

    GroupsManager();
    GroupsManager(const GroupsManager&) = default;

    void Load();
    void Save() const;
    bool AddGroup(const Group& group);
    bool RemoveGroup(const Group& group);
    bool AddMember(const std::string& groupId, const std::string& member);
    bool RemoveMember(const std::string& groupId, const std::string& member);
    const Group* GetGroupByName(const std::string& name) const { return groups.GetGroupByName(name); }
    // Row click: the group's row selected, the others not.
    void LoadGroup(std::string groupId);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};
