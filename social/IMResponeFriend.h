#pragma once
// One inbox contact with its conversation, kept in a message file of its own: an empty first
// line, then one Base64 line of JSON per message.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rankings/ProfileInfo.h"
#include "social/IMRecords.h"

struct IMResponeFriend : std::enable_shared_from_this<IMResponeFriend> {
    Text friendID, name, readTime;
    int status = 0;
    bool isOnline = false;
    bool isMute = false;
    Text roomID;
    int level = 0;
    Text country;

    // Local.
    bool flagDownloaded = false;
    bool imageDownloaded = false;
    bool imageDownloading = false;
    bool downloadingProfile = false;
    std::shared_ptr<engine::Texture2D> image;      // the small avatar once fetched (none: the player has none)
    std::shared_ptr<engine::Texture2D> bigImage;   // the profile header's picture
    std::optional<ProfileInfo> pInfo;
    std::vector<IMMessage> messages;   // the conversation's cache
    bool messagesLoaded = false;       // the message file was read (a missing file reads as empty)
    mutable std::int64_t readTimeCache = -1;

    template <class V> void Visit(V& v) {
        v("friendID", friendID); v("name", name); v("readTime", readTime); v("status", status);
        v("isOnline", isOnline); v("isMute", isMute); v("roomID", roomID); v("level", level); v("country", country);
    }

    std::int64_t readTimeInLong() const;
    bool isNotificationEnabled() const { return !isMute && status != STATUS_IGNORED; }
    bool isBlocked() const { return status == STATUS_IGNORED; }
    bool isUnknown() const { return status == STATUS_STRANGER; }
    bool isFriend() const { return status == STATUS_SEND_ACCEPTED || status == STATUS_RECEIVE_ACCEPTED; }
    bool isFriendRequestPending() const { return status == STATUS_SEND_REQUEST; }
    bool isFriendRequestReceived() const { return status == STATUS_RECEIVE_REQUEST; }
    bool canSendFriendRequest() const { return status == 0 || status == 3 || status == 6; }

    std::string lastNewMsgTime();
    std::string lastWriteTime() const;
    void setLastWriteTime(const std::string& time);
    std::string msgsFileName() const;
    std::string msgsFilePath() const;
    int UnReadMessageCount();

    void SaveNewMessages(const std::vector<IMMessage>& msgs);
    const std::vector<IMMessage>& LoadOldMessages();
    void RemoveLocalData();
    // Looks the profile up on the game server; onDone runs once on every path.
    void getProfileInfo(std::function<void(std::shared_ptr<IMResponeFriend>)> onDone);

    // The file name part of an id: colons dropped; "/", "\" and control characters become "_".
    static std::string FileId(const std::string& id);
    // The sender id begins with the player's id.
    static bool IsOwnMessage(const IMMessage& message);
    // The newest message of a conversation (the first of equal times), or none.
    static const IMMessage* Newest(const std::vector<IMMessage>& msgs);
};

struct IMResponeFriends {
    std::vector<IMResponeFriend> friends;
    template <class V> void Visit(V& v) { v("friends", friends); }
};
