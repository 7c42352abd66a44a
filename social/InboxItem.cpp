/*
 * Draws a contact in a list row and handles the row's buttons. Setup binds the row to a contact,
 * or to none, and fills the name, flag, picture, message preview and unread badge. Rows are
 * rebound to other contacts, so a download's result is kept on the shared contact record and
 * reaches the row only if it still shows that contact. Inbox events update the record or the
 * counts, and OnFrame redraws the online lights. The request and block rows use the same bound
 * contact but give the delete message a meaning of their own.
 */
#include "social/InboxItem.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/AvatarManager.h"
#include "rankings/FriendsViewProfile.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "startup/NetworkChecker.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

void RowShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Shared by the rows: the first one created with an avatar supplies the texture it carries at that
// point, and rows without a picture fall back on it. The separate flag is needed because that
// texture may itself be null.
std::shared_ptr<engine::Texture> defaultAvatar;
bool defaultAvatarTaken = false;

} // namespace

InboxItem::InboxItem() {
    RegisterMessage("OnChat", &InboxItem::OnChat);
    RegisterMessage("OnDelete", &InboxItem::OnDelete);
    RegisterMessage("_DoDelete", &InboxItem::_DoDelete);
    RegisterMessage("LoadProfile", &InboxItem::LoadProfile);
}

InboxItem::InboxItem(const InboxItem& o)
    : BetterListItem(o), nameLabel(o.nameLabel), shortMsg(o.shortMsg), unreadCount(o.unreadCount), avatar(o.avatar), flag(o.flag),
      statusOff(o.statusOff), statusON(o.statusON), statusAway(o.statusAway), unreadBg(o.unreadBg), mute_icon(o.mute_icon),
      gameIcon(o.gameIcon), rowButtons(o.rowButtons) {}

void InboxItem::OnCreate() {
    // Setup can call this ahead of the engine, so the state at entry decides whether the set-up
    // steps below still have to run.
    const bool first = !inited;
    OnCreated();
    if (!first) return;
    if (!defaultAvatarTaken && avatar) {
        defaultAvatar = avatar->mainTexture();
        defaultAvatarTaken = true;
    }
    if (flag) flag->defaultFile = "flags/flag_" + ConfigFile::defaultFlag;
}

void InboxItem::Setup(std::shared_ptr<IMResponeFriend> shown, int index) {
    if (!inited) OnCreate();
    friendInfo = std::move(shown);
    itemIndex = index;
    engine::Vector3 scale = targetScale;
    // A row without a contact is not deactivated but flattened to zero height, and its buttons are
    // switched off.
    if (!friendInfo) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    for (const auto& button : rowButtons)
        if (button) button->SetActive(friendInfo != nullptr);
    if (!friendInfo) return;
    if (nameLabel) nameLabel->SetText(friendInfo->name.value_or(""));
    UpdateOnlineStatus();
    SetFlag(friendInfo->flagDownloaded ? friendInfo->country.value_or("") : ConfigFile::defaultFlag);
    // imageDownloading stays set after the picture has arrived, so it means that a lookup was
    // started, and imageDownloaded that it was answered. A contact bound a second time therefore
    // reuses its image instead of being looked up again.
    if (friendInfo->imageDownloading) {
        SetAvatar(friendInfo->imageDownloaded ? friendInfo->image : nullptr);
    } else {
        SetAvatar(nullptr);
        // A row bound while off fetches once it is shown.
        if (gameObject()->activeInHierarchy()) StartRoutine(FetchPicture(friendInfo));
    }
    SetUnreadMessageCount();
    SetupOverride();
    RowShown(gameIcon.get(), false);
}

namespace {

// The lookup's answer goes on the contact, and on the row while it still shows that contact.
AvatarManager::AvatarCallback PictureArrived(std::shared_ptr<IMResponeFriend> contact, engine::Ref<InboxItem> row) {
    return [contact, row](const std::string&, const std::optional<PlayerInfoReply>& reply, AvatarManager::Picture picture) {
        if (!reply) return;
        contact->image = picture;
        contact->country = reply->country_code;
        contact->flagDownloaded = true;
        // Set even when picture is null: the lookup has been answered, and SetAvatar falls back on
        // the default texture.
        contact->imageDownloaded = true;
        if (row && row->friendInfo == contact) {
            row->SetFlag(reply->country_code);
            row->SetAvatar(picture);
        }
    };
}

} // namespace

engine::Routine InboxItem::FetchPicture(std::shared_ptr<IMResponeFriend> contact) {
    // Marked before the wait, so a rebinding during the lookup does not start a second one. The
    // contact is held by value, which keeps it alive until the routine ends.
    contact->imageDownloading = true;
    AvatarManager::AvatarCallback done = PictureArrived(contact, engine::Ref<InboxItem>(this));
    co_await AvatarManager::GetAvatarCoroutine(contact->friendID.value_or(""), AvatarManager::AvatarSize::Small, std::move(done));
}

void InboxItem::SetAvatar(std::shared_ptr<engine::Texture2D> picture) {
    if (!avatar) return;
    avatar->SetEnabled(picture || defaultAvatar);
    if (!picture) {
        avatar->SetMainTexture(defaultAvatar);
        return;
    }
    avatar->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    avatar->SetMainTexture(std::move(picture));
}

void InboxItem::SetFlag(const std::string& code) {
    if (!flag || code.empty()) return;
    flag->SetFile("flags/flag_" + code);
}

void InboxItem::UpdateOnlineStatus() {
    RowShown(statusON.get(), friendInfo && friendInfo->isOnline);
    RowShown(statusOff.get(), friendInfo && !friendInfo->isOnline);
    RowShown(statusAway.get(), false);
}

void InboxItem::SetUnreadMessageCount() {
    if (unreadCount) unreadCount->SetText("");
    if (!friendInfo) return;
    const int count = friendInfo->UnReadMessageCount();
    // A count of 3 shows "3" with its background; 0 leaves the text cleared above and hides the
    // background.
    if (count > 0 && unreadCount) unreadCount->SetText(std::to_string(count));
    RowShown(unreadBg.get(), count > 0);
}

void InboxItem::SetupOverride() {
    SetLastShortMessage();
    if (mute_icon && friendInfo) RowShown(mute_icon.get(), friendInfo->isMute);
}

void InboxItem::SetLastShortMessage() {
    if (!friendInfo || !shortMsg) return;
    InboxManager* client = InboxManager::instance();
    if (!client) return;
    if (auto last = client->GetUserLastMessage(friendInfo->friendID.value_or("")))
        shortMsg->SetText(last->shortMessage().value_or(""));
}

void InboxItem::OnReceiveIMFriendOnline(const IMFriendOnline& msg) {
    if (!friendInfo) return;
    if (msg.friendID.value_or("") != friendInfo->friendID.value_or("")) return;
    // Written to the shared record at once, while the lights wait for OnFrame.
    friendInfo->isOnline = msg.isOnline;
    onlineStatusUpdate = true;
}

void InboxItem::OnNewNotification(int, bool) {
    SetUnreadMessageCount();
    SetLastShortMessage();
}

void InboxItem::OnChat() {
    if (!friendInfo) return;
    engine::GameObject* page = nullptr;
    // Climbs until a BetterList with a target is found. A list whose target is unset does not end
    // the search, and page stays null if no parent offers one.
    for (engine::Transform* t = transform()->parent(); t && !page; t = t->parent())
        if (auto* list = t->gameObject()->GetComponent<BetterList>()) page = list->UpdateItemsTarget.get();
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->OpenChat(friendInfo, page);
    // Counted again after opening, because loading a conversation can mark it read.
    SetUnreadMessageCount();
}

void InboxItem::OnDelete() {
    if (!friendInfo || !NetworkChecker::CheckInternetConnection()) return;
    GuiManager::ShowDeleteChatMessage(gameObject(), friendInfo->name.value_or(""));
}

void InboxItem::_DoDelete() {
    InboxManager* client = InboxManager::instance();
    if (!friendInfo || !client) return;
    const std::string id = friendInfo->friendID.value_or("");
    // Read before the deletion, since the message may be gone afterwards. A chat without messages
    // passes an empty time.
    const auto last = client->GetUserLastMessage(id);
    client->DeleteFriendChat(id, last ? last->time.value_or("") : "");
    // A list of one contact is enough to make InboxPage apply its rule, which drops contacts that
    // have no messages.
    if (InboxManager::OnReceiveIMFriends.ListenerCount() > 0) InboxManager::OnReceiveIMFriends.Raise(InboxManager::FriendList{friendInfo});
    client->SetInboxNotification(false);
}

void InboxItem::LoadProfile() {
    if (!friendInfo) return;
    if (engine::GameObject* popup = GuiManager::PushGui("FriendsViewProfile", ""))
        if (auto* profile = popup->GetComponent<FriendsViewProfile>()) profile->GetProfile(friendInfo->friendID.value_or(""));
}

void InboxItem::OnActivated() {
    online_ = InboxManager::OnReceiveIMFriendOnline.Subscribe([this](const IMFriendOnline& m) { OnReceiveIMFriendOnline(m); });
    notification_ = InboxManager::OnNewNotification.Subscribe([this](int c, bool a) { OnNewNotification(c, a); });
    if (!friendInfo) return;
    if (friendInfo->imageDownloading && !friendInfo->imageDownloaded) friendInfo->imageDownloading = false;
    else if (friendInfo->imageDownloaded) SetAvatar(friendInfo->image);
    else if (!friendInfo->imageDownloading) StartRoutine(FetchPicture(friendInfo));
}

void InboxItem::OnDeactivated() {
    online_.Reset();
    notification_.Reset();
    // A lookup still open when the row goes off is marked as not started, so a later Setup can
    // begin another. An answered one keeps its flags and picture.
    if (friendInfo && friendInfo->imageDownloading && !friendInfo->imageDownloaded) friendInfo->imageDownloading = false;
}

void InboxItem::OnFrame() {
    if (!onlineStatusUpdate) return;
    onlineStatusUpdate = false;
    UpdateOnlineStatus();
}

void InboxItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameLabel);
    map.Remap(shortMsg);
    map.Remap(unreadCount);
    map.Remap(avatar);
    map.Remap(flag);
    map.Remap(statusOff);
    map.Remap(statusON);
    map.Remap(statusAway);
    map.Remap(unreadBg);
    map.Remap(mute_icon);
    map.Remap(gameIcon);
    map.Remap(rowButtons);
}

FriendRequestInboxItem::FriendRequestInboxItem() {
    RegisterMessage("OnAccept", &FriendRequestInboxItem::OnAccept);
    // InboxItem binds the same message name to chat deletion; here it stands for deleting the
    // request.
    RegisterMessage("OnDelete", &FriendRequestInboxItem::OnDeleteRequest);
}

void FriendRequestInboxItem::OnAccept() {
    if (!friendInfo) return;
    Debug::Log("OnAccept : " + friendInfo->name.value_or(""));
    // No question is asked first, and the row is not changed here. It goes when the page's rule no
    // longer finds a received request.
    if (InboxManager* client = InboxManager::instance()) client->AcceptFriendRequest(friendInfo->friendID.value_or(""));
}

void FriendRequestInboxItem::OnDeleteRequest() {
    if (!friendInfo) return;
    Debug::Log("OnDelete : " + friendInfo->name.value_or(""));
    if (InboxManager* client = InboxManager::instance()) client->DeleteFriendRequest(friendInfo->friendID.value_or(""));
}

BlockInboxItem::BlockInboxItem() { RegisterMessage("OnDelete", &BlockInboxItem::OnUnblock); }

// The row stays until BlockListPage next runs its rule and finds the contact no longer blocked.
void BlockInboxItem::OnUnblock() {
    if (!friendInfo) return;
    Debug::Log("OnDelete : " + friendInfo->name.value_or(""));
    if (InboxManager* client = InboxManager::instance()) client->UnBlockFriend(friendInfo->friendID.value_or(""));
}
