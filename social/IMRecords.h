/*
 * Defines the records exchanged with the inbox as plain structs whose Visit names the members that
 * go into the JSON. A frame is a type name, a colon and one such record as text: IMFrame splits
 * and joins the two parts, and ReadIMRecord and WriteIMRecord convert the record. Members left out
 * of Visit are local state, neither read nor written. Times travel as text and are turned into
 * numbers by ParseIMTime, in some records through a cache that starts at -1.
 */
#pragma once
// The records that travel on the inbox socket (contacts are in IMResponeFriend.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "social/ClubRecords.h"
#include "social/GiftRecords.h"
#include "social/IMJson.h"

namespace engine {
class Texture2D;
}

// The numbers are compared with the plain int status of a contact, so they must keep their values.
// SEND states concern a request the player made, RECEIVE states one made to the player. A status
// missing from the JSON reads as 0, a stranger.
enum IMFriendStates {
    STATUS_STRANGER = 0,
    STATUS_SEND_REQUEST = 1,
    STATUS_SEND_ACCEPTED = 2,
    STATUS_SEND_DENIED = 3,
    STATUS_RECEIVE_REQUEST = 4,
    STATUS_RECEIVE_ACCEPTED = 5,
    STATUS_RECEIVE_DENIED = 6,
    STATUS_IGNORED = 7,
    STATUS_BANNED = 8,
};

enum PushNotificationState { NOTIFICAITION_NONE = 0, NOTIFICAITION_FRIEND = 1, NOTIFICAITION_ALL = 2 };

// A time text as milliseconds; none, or a text that is not a 64-bit integer (logged), gives 0.
std::int64_t ParseIMTime(const Text& time);
// The first 15 UTF-16 units and "..." when longer; a surrogate pair at the cut is left out whole.
Text ShortMessage(const Text& message);

// The version is 1 unless set. The token is among the values RedactFrame masks.
struct IMLogin {
    Text userID, name, token, bundle;
    int version = 1;
    template <class V> void Visit(V& v) { v("userID", userID); v("name", name); v("token", token); v("bundle", bundle); v("version", version); }
};

struct IMWelcome {
    Text time, server, version;
    template <class V> void Visit(V& v) { v("time", time); v("server", server); v("version", version); }
};

struct IMUserInfo {
    int notification_setting = 0;
    template <class V> void Visit(V& v) { v("notification_setting", notification_setting); }
};

struct IMDevicePushToken {
    Text deviceID, deviceToken;
    template <class V> void Visit(V& v) { v("deviceID", deviceID); v("deviceToken", deviceToken); }
};

struct IMRequestPushNotificationSetting {
    int state = 0;
    template <class V> void Visit(V& v) { v("state", state); }
};

// The time cache is mutable so that the const getter can fill it, and it is copied along with the
// message. Code that changes time on a message already asked for timeInLong must also reset
// timeCache to -1.
struct IMMessage {
    Text time, userID, name, to, toName, message;
    mutable std::int64_t timeCache = -1;

    Text shortMessage() const { return ShortMessage(message); }
    std::int64_t timeInLong() const;
    std::string ToJson() const;
    std::string ToString() const { return ToJson(); }

    template <class V> void Visit(V& v) {
        // Written as the first member and ignored on reading. The argument is still evaluated
        // while reading, when message is not filled yet, which is harmless because a missing
        // message gives none.
        v.Derived("shortMessage", shortMessage());
        v("time", time); v("userID", userID); v("name", name); v("to", to); v("toName", toName); v("message", message);
    }
};

struct IMRequestMessages {
    Text from, to;
    template <class V> void Visit(V& v) { v("from", from); v("to", to); }
};

struct IMResponeMessages {
    // None when the reply has no list or a null one, which differs from an empty list; test it
    // before use.
    std::optional<std::vector<IMMessage>> messages;
    Text lastTime;
    template <class V> void Visit(V& v) { v("messages", messages); v("lastTime", lastTime); }
};

struct IMFriendOnline {
    Text friendID;
    bool isOnline = false;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("isOnline", isOnline); }
};

struct IMFriendStatus {
    Text friendID;
    // A plain int rather than the enum, so a number that IMFriendStates does not know is still
    // read and kept.
    int status = 0;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("status", status); }
};

struct IMFriendMute {
    Text friendID;
    bool isMute = false;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("isMute", isMute); }
};

struct IMFriendRoomStatus {
    Text friendID, roomID;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("roomID", roomID); }
};

struct IMRequestFriendStatus {
    Text friendID;
    int status = 0;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("status", status); }
};

struct IMRequestSetRead {
    // A time as text, in the form ParseIMTime reads.
    Text friendID, readTime;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("readTime", readTime); }
};

struct IMFriendMessagesDelete {
    Text friendID, deleteTime;
    template <class V> void Visit(V& v) { v("friendID", friendID); v("deleteTime", deleteTime); }
};

struct IMRequestNews {
    Text from, to;
    template <class V> void Visit(V& v) { v("from", from); v("to", to); }
};

// A news item with its download and read flags. Unlike those of IMUserSearch, these flags are in
// Visit and so survive writing and reading back. As in IMMessage, the two caches have to be reset
// to -1 when their texts change.
struct IMNews {
    Text createTime, updateTime, expireTime, header, icon, detail, image, link, linkLabel;
    bool imageDownloaded = false;
    bool imageDownloading = false;
    bool read = false;
    std::shared_ptr<engine::Texture2D> picture;   // the small picture once fetched; never written
    mutable std::int64_t creationCache = -1;
    mutable std::int64_t updateCache = -1;

    // The creation time doubles as the identifier, so two items with the same createTime cannot be
    // told apart by id().
    Text id() const { return createTime; }
    std::int64_t creationTimeInLong() const;
    std::int64_t updateTimeInLong() const;
    std::string ToJson() const;

    template <class V> void Visit(V& v) {
        v("createTime", createTime); v("updateTime", updateTime); v("expireTime", expireTime); v("header", header);
        v("icon", icon); v("detail", detail); v("image", image); v("link", link); v("linkLabel", linkLabel);
        v("imageDownloaded", imageDownloaded); v("imageDownloading", imageDownloading); v("read", read);
    }
};

struct IMResponeNews {
    std::optional<std::vector<IMNews>> news;
    Text lastTime;
    template <class V> void Visit(V& v) { v("news", news); v("lastTime", lastTime); }
};

struct IMUserNewsRead {
    Text newsID;
    template <class V> void Visit(V& v) { v("newsID", newsID); }
};

struct IMInvitation {
    // The spelling of the reciever members is also the JSON name used in Visit; correcting it
    // there would change what is sent and what is recognised on reading.
    Text time, senderId, senderName, recieverId, recieverName, roomId, roomPassword;
    mutable std::int64_t timeCache = -1;

    std::int64_t timeInLong() const;
    std::string ToJson() const;
    std::string ToString() const { return ToJson(); }

    template <class V> void Visit(V& v) {
        v("time", time); v("senderId", senderId); v("senderName", senderName); v("recieverId", recieverId);
        v("recieverName", recieverName); v("roomId", roomId); v("roomPassword", roomPassword);
    }
};

struct IMClubInvitation {
    Text time, senderId, senderName;
    // A number here, while IMInvitation has text under the same name. A quoted "12" therefore
    // makes this record unreadable, and an absent member gives 0.
    int recieverId = 0;
    Text recieverName, roomId, roomPassword;
    mutable std::int64_t timeCache = -1;

    std::int64_t timeInLong() const;
    std::string ToJson() const;
    std::string ToString() const { return ToJson(); }

    template <class V> void Visit(V& v) {
        v("time", time); v("senderId", senderId); v("senderName", senderName); v("recieverId", recieverId);
        v("recieverName", recieverName); v("roomId", roomId); v("roomPassword", roomPassword);
    }
};

struct IMNewGiftReceivedNotification {
    // Stays none when the request is absent or null; a request that does not fit GiftRequest makes
    // the whole notification unreadable.
    std::optional<GiftRequest> request;
    template <class V> void Visit(V& v) { v("request", request); }
};

struct IMUserSearch {
    Text id, name, country, imageUrl;
    // Local download state: not in Visit, so a freshly read search result starts with both flags
    // false.
    bool imageDownloaded = false;
    bool imageDownloading = false;
    template <class V> void Visit(V& v) { v("id", id); v("name", name); v("country", country); v("imageUrl", imageUrl); }
};

struct IMReplyUserSearch {
    // A plain vector, so a reply without users reads as an empty list, and an empty list is
    // written as [] and never as null.
    std::vector<IMUserSearch> users;
    template <class V> void Visit(V& v) { v("users", users); }
};

struct IMRequestUserSearch {
    Text text;
    template <class V> void Visit(V& v) { v("text", text); }
};

struct IMClubRequestCount {
    int count = 0;
    template <class V> void Visit(V& v) { v("count", count); }
};

// A frame's type name and record text, split at the first colon; none without a colon.
struct IMFrame {
    // Must not contain a colon: Make joins without checking, and Split would cut such a type short
    // and push its rest into the record.
    std::string type;
    std::string record;
    static std::optional<IMFrame> Split(const std::string& text);
    static std::string Make(const std::string& type, const std::string& record) { return type + ":" + record; }
};

// The frame text with the values of "token", "roomPassword" and "deviceToken" left out.
std::string RedactFrame(const std::string& frame);
