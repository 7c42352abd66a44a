#pragma once
// A row of the inbox's contact lists: the contact's name, online icons, country flag, avatar
// (fetched once per contact and kept on it), unread count and newest-message preview. The
// request and blocked rows (FriendRequestInboxItem, BlockInboxItem) change what the row does.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/BetterListItem.h"

namespace engine {
class Texture2D;
class UILabel;
class UITexture;
}
struct IMFriendOnline;
struct IMResponeFriend;
class UITextureDynamic;

class InboxItem : public BetterListItem {
public:
    InboxItem();
    InboxItem(const InboxItem& o);

    engine::Ref<engine::UILabel> nameLabel;
    engine::Ref<engine::UILabel> shortMsg, unreadCount;   // optional
    engine::Ref<engine::UITexture> avatar;                // optional
    engine::Ref<UITextureDynamic> flag;                   // optional
    engine::Ref<engine::GameObject> statusOff, statusON, statusAway, unreadBg, mute_icon, gameIcon;
    // Active only while the row shows a friend: a collapsed row takes no press or key.
    std::vector<engine::Ref<engine::GameObject>> rowButtons;
    std::shared_ptr<IMResponeFriend> friendInfo;   // none: the row is collapsed
    int itemIndex = -1;
    bool onlineStatusUpdate = false;

    // Shows the friend (none collapses the row), then SetupOverride.
    void Setup(std::shared_ptr<IMResponeFriend> shown, int index);
    void SetAvatar(std::shared_ptr<engine::Texture2D> picture);
    void SetFlag(const std::string& code);
    void UpdateOnlineStatus();
    void SetUnreadMessageCount();
    void SetLastShortMessage();

    void OnReceiveIMFriendOnline(const IMFriendOnline& msg);
    void OnNewNotification(int count, bool playAnim);

    // Buttons.
    void OnChat();
    void OnDelete();
    void _DoDelete();
    void LoadProfile();

protected:
    virtual void SetupOverride();
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine FetchPicture(std::shared_ptr<IMResponeFriend> contact);
    engine::EventToken online_, notification_;
};

// A received friend request: accept or refuse at once.
class FriendRequestInboxItem : public InboxItem {
public:
    FriendRequestInboxItem();
    FriendRequestInboxItem(const FriendRequestInboxItem&) = default;
    void OnAccept();
    void OnDeleteRequest();

protected:
    void SetupOverride() override {}
};

// A blocked player: its delete unblocks at once.
class BlockInboxItem : public InboxItem {
public:
    BlockInboxItem();
    BlockInboxItem(const BlockInboxItem&) = default;
    void OnUnblock();

protected:
    void SetupOverride() override {}
};
