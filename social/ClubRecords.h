#pragma once
// The club service's records and replies. Each lists its keyed members once in Visit; the
// fields after them are the game's own (pictures, download flags, list places) and never
// travel. Records are shared: a copy decides what it shares (see each Copy).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "social/IMJson.h"

namespace engine {
class Texture2D;
}
struct WebRoomInfo;

namespace platform {
struct RoomListing;
}

using ClubPicture = std::shared_ptr<engine::Texture2D>;

struct DriftClub {
    int memberCount = 0;
    int ID = 0;
    std::string creationTime, updateTime, updateTimeMemberInfo, updateTimeMemberXP;
    std::string name, password, ownerId, ownerName;
    bool isPublic = false;
    bool requestPending = false;
    bool active = false;
    std::string title, description;
    int point = 0;
    int popularity = 0;
    std::string imageUrl;
    ClubPicture image;
    std::string country;
    bool infoDownloading = false;
    bool infoDownloaded = false;
    int clubIndex = -1;

    template <class V>
    void Visit(V& v) {
        v("memberCount", memberCount); v("ID", ID); v("creationTime", creationTime); v("updateTime", updateTime);
        v("updateTimeMemberInfo", updateTimeMemberInfo); v("updateTimeMemberXP", updateTimeMemberXP);
        v("name", name); v("password", password); v("ownerId", ownerId); v("ownerName", ownerName);
        v("isPublic", isPublic); v("requestPending", requestPending); v("active", active); v("title", title);
        v("description", description); v("point", point); v("popularity", popularity); v("imageUrl", imageUrl);
        v("country", country);
    }
    // Every field; the copy shows the same picture.
    DriftClub Copy() const { return *this; }
};

struct DriftClub2 {
    std::shared_ptr<DriftClub> club;
    std::string ownerName;
    int count = 0;
    bool requestPending = false;

    template <class V>
    void Visit(V& v) { v("club", club); v("ownerName", ownerName); v("count", count); v("requestPending", requestPending); }
};

enum class DriftClubEventType : std::int32_t { None = -1, Free = 0, Premium = 1, Gold = 2, Platinum = 3 };

struct DriftClubEvent {
    int ID = 0;
    int clubID = 0;
    std::string creationTime, updateTime;
    DriftClubEventType type = DriftClubEventType::Free;
    std::string title, description, imageUrl, start, end;
    int numberOfWinners = 0;
    std::optional<std::vector<std::string>> cars;
    std::string textPushNotification;

    template <class V>
    void Visit(V& v) {
        v("ID", ID); v("clubID", clubID); v("creationTime", creationTime); v("updateTime", updateTime);
        v("type", type); v("title", title); v("description", description); v("imageUrl", imageUrl);
        v("start", start); v("end", end); v("numberOfWinners", numberOfWinners); v("cars", cars);
        v("textPushNotification", textPushNotification);
    }
    // Every field; the allowed cars a list of their own (absent stays absent).
    std::shared_ptr<DriftClubEvent> Copy() const { return std::make_shared<DriftClubEvent>(*this); }
};

struct DriftClubMember {
    std::string profileID;
    int clubID = 0;
    int xp = 0;
    int level = 0;
    int days = 0;
    std::string last_time, updateTime;
    std::shared_ptr<platform::RoomListing> room;
    std::shared_ptr<WebRoomInfo> webRoom;
    std::string name;
    int status = 0;
    ClubPicture image;
    std::string country;
    bool flagDownloaded = false;
    bool imageDownloaded = false;
    bool imageDownloading = false;
    bool selected = false;

    template <class V>
    void Visit(V& v) {
        v("profileID", profileID); v("clubID", clubID); v("xp", xp); v("level", level); v("days", days);
        v("last_time", last_time); v("updateTime", updateTime); v("name", name); v("status", status);
        v("country", country);
    }
    // Every field; the copy shares the room listings and the picture.
    std::shared_ptr<DriftClubMember> Copy() const { return std::make_shared<DriftClubMember>(*this); }
};

using ClubMembers = std::vector<std::shared_ptr<DriftClubMember>>;

struct DriftClubInfo {
    std::shared_ptr<DriftClub> club_info;
    std::shared_ptr<DriftClubEvent> club_event;      // none: the club has no event
    std::optional<ClubMembers> members;
    int rank = 0;

    template <class V>
    void Visit(V& v) { v("club_info", club_info); v("club_event", club_event); v("members", members); v("rank", rank); }
    // A new record: its own club and event copies, its own member list holding the same members.
    std::shared_ptr<DriftClubInfo> Copy() const;
    // Every member's profileID in list order (none when the list is absent).
    std::vector<std::string> GetMemberInfo() const;
};

struct DriftClubMemberExtraInfo {
    std::string userID;
    int level = 0;

    template <class V>
    void Visit(V& v) { v("userID", userID); v("level", level); }
};

struct ClubJoinRequest {
    Text userID, name, avatar_url, country;
    int level = 0;
    int rank = 0;

    template <class V>
    void Visit(V& v) {
        v("userID", userID); v("name", name); v("avatar_url", avatar_url); v("country", country);
        v("level", level); v("rank", rank);
    }
};

enum class ReportType : std::int32_t {
    REPORT_OTHERS = 0,
    REPORT_USER_NAME = 1,
    REPORT_CHAT_CONTENT = 2,
    REPORT_CLUB_IMAGE = 3,
    REPORT_CLUB_NAME = 4,
    REPORT_EVENT_IMAGE = 5,
    REPORT_EVENT_NAME = 6,
};

// ---- replies (an absent or empty error is a success)

struct CreateClubReply {
    std::shared_ptr<DriftClubInfo> club;
    std::string error;
    template <class V>
    void Visit(V& v) { v("club", club); v("error", error); }
};

struct MessageReply {
    std::string message, error;
    template <class V>
    void Visit(V& v) { v("message", message); v("error", error); }
};
struct JoinClubReply : MessageReply {};
struct LeaveClubReply : MessageReply {};
struct KickClubReply : MessageReply {};
struct UserReportReply : MessageReply {};
struct ClubJoinResponseReply : MessageReply {};
struct ClubMemberNameReply : MessageReply {};

struct SearchClubReply {
    std::vector<DriftClub2> driftClubs;
    std::string refreshInterval, lastUpdateTime, error;
    template <class V>
    void Visit(V& v) {
        v("driftClubs", driftClubs); v("refreshInterval", refreshInterval); v("lastUpdateTime", lastUpdateTime);
        v("error", error);
    }
};

struct DriftClubLockReply {
    std::string error;
    template <class V>
    void Visit(V& v) { v("error", error); }
};

struct EventUpgradeReply {
    std::shared_ptr<DriftClubEvent> club_event;
    std::string error;
    template <class V>
    void Visit(V& v) { v("club_event", club_event); v("error", error); }
};
struct EventCreateReply : EventUpgradeReply {};

struct DriftClubUpdateReply {
    std::string eventImageTime, updateTime, refreshInterval, error;
    template <class V>
    void Visit(V& v) {
        v("eventImageTime", eventImageTime); v("updateTime", updateTime); v("refreshInterval", refreshInterval);
        v("error", error);
    }
};

struct ClubJoinRequestReply {
    std::optional<std::vector<ClubJoinRequest>> list;
    template <class V>
    void Visit(V& v) { v("list", list); }
};

struct InfoClubReply {
    std::vector<DriftClubMemberExtraInfo> club_join_extra;
    std::shared_ptr<DriftClubInfo> club_join;
    std::shared_ptr<DriftClubInfo> club_own;
    std::string error, message;
    template <class V>
    void Visit(V& v) {
        v("club_join_extra", club_join_extra); v("club_join", club_join); v("club_own", club_own);
        v("error", error); v("message", message);
    }
};

struct EditClubReply {
    std::shared_ptr<DriftClubInfo> club;
    std::string password, error;
    template <class V>
    void Visit(V& v) { v("club", club); v("password", password); v("error", error); }
};

// ---- reading and the owner tests

enum class ClubBody { Whole, FirstLine };

// The text before the first line feed, or all of it.
std::string ClubReplyText(const std::string& body, ClubBody part);

// The reply read from its part of the body; none when that is not an object fitting R.
template <class R>
std::optional<R> ReadClubReply(const std::string& body, ClubBody part) {
    return ReadIMRecord<R>(ClubReplyText(body, part));
}

// The clubs of a search answer in its order, each a copy with the entry's member count,
// owner name and request flag; a club known from the last search keeps its picture, country
// and download state.
std::vector<std::shared_ptr<DriftClub>> MergeSearchResult(const std::vector<std::shared_ptr<DriftClub>>& known,
                                                          const std::vector<DriftClub2>& entries);

namespace club_rules {

// The player owns the club: its owner id, bundle suffix removed, is the player's id.
bool IsOwner(const DriftClub& club, const std::string& userId);
bool IsOwner(const DriftClub& club);
// The member is the player: its profile id is the player's bundle-suffixed id.
bool IsPlayer(const DriftClubMember& member, const std::string& userIdWithBundle);
bool IsPlayer(const DriftClubMember& member);

} // namespace club_rules
