// The club service of the stand-in: clubs with their members, join requests, one event each,
// searches, reports and pictures. A writing page runs in one transaction before its reply is
// built; a bad request gets an error and changes nothing. Players are keyed by their id's part
// before "_#$_"; members are stored with the bundle. A recorded join request reaches the
// owner's inbox as "IMClubJoinRequests" once committed.
#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/ZDUtiles.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/WallClock.h"
#include "profile/PostGameDataReturn.h"
#include "social/ClubRecords.h"
#include "social/IMRecords.h"
#include "tools/devserver/ClubTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/InboxTables.h"
#include "tools/devserver/MultipartForm.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace club_pages {

// Checked by both ways into an existing club, Join and JoinResponse, before the member is added.
constexpr std::size_t kMaxMembers = 12;
constexpr std::size_t kSearchLimit = 100;
constexpr std::size_t kKeptReports = 1000;
// Counted in code points by Utf8Chars, not in bytes.
constexpr std::size_t kMaxNameChars = 32;
constexpr int kMaxPictureSide = 1024;
constexpr long long kEventDays = 7;
// Joins a player's plain id and the bundle into the profile id stored with a member.
constexpr const char* kSeparator = "_#$_";
// Text rather than a number, because the replies carry it as a JSON string.
constexpr const char* kRefreshInterval = "10000";

using ordered = nlohmann::ordered_json;

long long NowMs() { return engine::WallClock::EpochMilliseconds(); }

// The key for members, owners and join requests. Ids from a request go through here before a
// lookup, or one player under two bundles would count as two.
std::string Plain(const std::string& id) { return ZDUtiles::GetFirstPartId(id); }

DevResponse Error(const std::string& text) { return ErrorReply("error", text); }

// The replace handler turns invalid UTF-8 into replacement characters; with the library's default,
// dump would throw on such text. The -1 keeps the JSON on one line.
DevResponse Reply(const ordered& j) {
    return DevResponse::Json(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

DevResponse Message(const std::string& text) { return Reply(ordered{{"message", text}, {"error", ""}}); }

// The post's fields and file parts, multipart or URL-encoded; none when badly framed.
std::optional<MultipartForm> FormOf(const DevRequest& request) {
    // Both encodings end in the same MultipartForm, so the pages that take a picture read fields
    // one way. A URL-encoded post simply has no files.
    MultipartForm form;
    if (request.contentType.find("multipart/") != std::string::npos) {
        if (!DecodeMultipart(request.contentType, request.body, form)) return std::nullopt;
    } else {
        form.fields = request.form;
    }
    return form;
}

// Covers the names and values of fields, not the file parts, which are binary.
bool AllUtf8(const Form& form) {
    return std::all_of(form.fields.begin(), form.fields.end(),
                       [](const auto& f) { return StateStore::IsUtf8Text(f.first) && StateStore::IsUtf8Text(f.second); });
}

std::size_t Utf8Chars(const std::string& text) {
    // Counts the bytes that are not continuation bytes (10xxxxxx). "é" is two bytes, C3 A9, of
    // which only the first counts, giving 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::optional<long long> Number(const std::string& text) {
    // Eighteen digits are at most 999,999,999,999,999,999, which fits a long long, so the loop
    // below cannot overflow. Empty text is no number.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "42" v goes 0, 4, 42. Signs and spaces were refused above, so the result is never
        // negative and callers check only an upper bound.
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string Pin() {
    static std::mt19937 random{std::random_device{}()};
    // Starting at 1000 gives four digits without a leading zero.
    return std::to_string(std::uniform_int_distribution<int>(1000, 9999)(random));
}

// Kind "club" and id 7 give "club_image_7.png". SavePicture and Picture both build the name here,
// so what one writes the other finds.
std::string ImageFile(const char* kind, long long id) { return std::string(kind) + "_image_" + std::to_string(id) + ".png"; }

// A PNG of at most 1024 × 1024, else none.
bool GoodPicture(const std::string& bytes) {
    // Compares the eight bytes of the PNG signature before any decoding; the length check comes
    // first so that short data is refused at once.
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    const auto picture = engine::ImageCodec::Decode(bytes, static_cast<std::size_t>(kMaxPictureSide) * kMaxPictureSide);
    // The pixel total alone is not enough: 2048 × 512 is also 1,048,576 pixels, the same as 1024 ×
    // 1024, so each side is checked.
    return picture && picture->width <= kMaxPictureSide && picture->height <= kMaxPictureSide;
}

struct PlayerFacts {
    // These defaults stand for a player without stored game totals or inbox entry, so callers need
    // no case for an unknown player.
    int score = 0, level = 1, xp = 0, rank = 0;
    std::string country = "ZD", avatar;
};

// Merges two sources: score, xp and rank come from the game totals, country and avatar from the
// inbox user, and the level is the higher of both. Totals at level 3 with an inbox level of 5 give
// 5.
PlayerFacts FactsOf(Database& db, const std::string& player) {
    PlayerFacts f;
    if (auto text = FindGameTotals(db, player)) {
        if (auto totals = ReadPostGameDataReturn(*text)) {
            f.score = totals->score;
            // A stored level of 0 or less is raised to 1, the same floor as the default.
            f.level = std::max(1, totals->level);
            f.xp = totals->level_xp;
            f.rank = totals->rank;
        }
    }
    if (auto user = FindInboxUser(db, player)) {
        f.country = user->country.empty() ? "ZD" : user->country;
        if (user->level > f.level) f.level = user->level;
        f.avatar = user->imageUrl;
    }
    return f;
}

// The sum of the members' scores, worked out afresh on each call rather than stored with the club.
long long PointsOf(Database& db, long long club) {
    long long points = 0;
    for (const auto& m : ClubMembers(db, club)) points += FactsOf(db, m.player).score;
    // Held to the range of a 32-bit int because ClubJson narrows the result to int; summing in
    // long long first keeps the total from wrapping.
    return std::clamp<long long>(points, INT32_MIN, INT32_MAX);
}

// One plus the number of clubs with strictly more points, so equal clubs share a rank: 500, 500
// and 300 points give 1, 1 and 3. Each call adds up the points of the clubs again, so its cost
// grows with all clubs and their members.
int RankOf(Database& db, long long club) {
    const long long mine = PointsOf(db, club);
    int rank = 1;
    // SIZE_MAX instead of kSearchLimit, or clubs past the first hundred would be missing from the
    // ranking.
    for (const auto& other : SearchClubs(db, "", SIZE_MAX))
        if (other.id != club && PointsOf(db, other.id) > mine) ++rank;
    return rank;
}

std::string PictureUrl(const DevRequest& request, const char* page, long long id) {
    // Built on the host of the request, with the id in the query, where Picture reads it. The page
    // name has to match one registered in RegisterClubEndpoints.
    return "http://" + request.host + kStoreVerificationBase + page + "?id=" + std::to_string(id);
}

// ownerCopy decides whether the password is filled in. Pass true only when the reply goes to the
// club's owner.
ordered ClubJson(Database& db, const DevRequest& request, const ClubRow& c, bool ownerCopy) {
    const auto members = ClubMembers(db, c.id);
    // Stays empty if no member row matches the owner; the name is stored with the membership, not
    // with the club.
    std::string ownerName;
    for (const auto& m : members)
        if (m.player == c.owner) ownerName = m.name;
    DriftClub club;
    club.memberCount = static_cast<int>(members.size());
    club.ID = static_cast<int>(c.id);
    club.creationTime = std::to_string(c.creationTime);
    // One stamp serves all three times, so a single Touch marks the club, its member list and its
    // members' xp as changed.
    club.updateTime = club.updateTimeMemberInfo = club.updateTimeMemberXP = std::to_string(c.updateTime);
    club.name = c.name;
    club.password = ownerCopy ? c.password : "";
    // The owner's profile id with the bundle, not the plain id used for lookups; Leave must
    // therefore change both when a club passes on.
    club.ownerId = c.ownerProfile;
    club.ownerName = ownerName;
    club.isPublic = c.isPublic;
    club.active = true;
    club.title = c.title;
    club.description = c.description;
    club.point = static_cast<int>(PointsOf(db, c.id));
    club.popularity = club.memberCount;
    club.imageUrl = c.hasImage ? PictureUrl(request, "club_image.jsp", c.id) : "";
    club.country = c.country;
    return imjson::Writer::WriteObject(club);
}

ordered EventJson(const DevRequest& request, const ClubEventRow& e) {
    DriftClubEvent event;
    event.ID = static_cast<int>(e.id);
    event.clubID = static_cast<int>(e.club);
    event.creationTime = std::to_string(e.creationTime);
    event.updateTime = std::to_string(e.updateTime);
    event.type = static_cast<DriftClubEventType>(e.type);
    event.title = e.title;
    event.description = e.description;
    // The address is sent only when a picture was stored; without one the client gets empty text.
    event.imageUrl = e.hasImage ? PictureUrl(request, "event_image.jsp", e.id) : "";
    event.start = std::to_string(e.start);
    event.end = std::to_string(e.end);
    event.numberOfWinners = 3;
    event.cars = std::vector<std::string>{};
    return imjson::Writer::WriteObject(event);
}

// The club with its event and members, as the game keeps it.
ordered InfoJson(Database& db, const DevRequest& request, const ClubRow& c, bool ownerCopy) {
    ordered j;
    j["club_info"] = ClubJson(db, request, c, ownerCopy);
    const auto event = FindClubEvent(db, c.id);
    // A club without an event gets a JSON null here, not an empty object.
    j["club_event"] = event ? EventJson(request, *event) : ordered();
    ordered members = ordered::array();
    const long long now = NowMs();
    for (const auto& m : ClubMembers(db, c.id)) {
        const PlayerFacts f = FactsOf(db, m.player);
        DriftClubMember member;
        member.profileID = m.profile;
        member.clubID = static_cast<int>(c.id);
        member.xp = f.xp;
        member.level = f.level;
        // Whole days since joining: 36 hours give 1. The floor of 0 covers a join time later than
        // now, as after the clock is set back.
        member.days = static_cast<int>(std::max(0LL, (now - m.joined) / (24LL * 3600 * 1000)));
        // Both times hold the moment of joining, the only time kept with a member.
        member.last_time = member.updateTime = std::to_string(m.joined);
        member.name = m.name;
        member.country = f.country;
        members.push_back(imjson::Writer::WriteObject(member));
    }
    j["members"] = members;
    j["rank"] = RankOf(db, c.id);
    return j;
}

// ---- pages

class ClubService {
public:
    // Holds references to the state and its database, so the state must outlive the service.
    explicit ClubService(ServerState& state) : state_(state), db_(state.db) {}

    // Founds a club with the caller as owner and first member. Fields and picture are checked
    // before the transaction, and the rules that depend on stored clubs inside it, so that no
    // other write comes between check and insert.
    DevResponse Create(const DevRequest& request) {
        const auto form = FormOf(request);
        if (!form) return Error("bad form");
        const Form& f = form->fields;
        if (auto missing = MissingField(f, {"userID", "accessToken", "name", "isPublic", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        if (!AllUtf8(f)) return Error("text is not UTF-8");
        const std::string name = f.Get("name");
        if (name.empty() || Utf8Chars(name) > kMaxNameChars) return Error("Club name must be 1 to 32 characters");
        const std::string isPublic = f.Get("isPublic");
        // The words are matched with their capital letter; "true" is refused.
        if (isPublic != "True" && isPublic != "False") return Error("bad field isPublic");
        std::string picture;
        if (auto it = form->files.find("image"); it != form->files.end()) {
            // A picture that was sent but does not pass refuses the whole request, rather than
            // founding a club without it.
            if (!GoodPicture(it->second)) return Error("Bad picture");
            picture = it->second;
        }
        const std::string userId = f.Get("userID");
        const std::string player = Plain(userId);
        // A userID "ann_#$_a" with the bundle "b" gives player "ann" and profile "ann_#$_b": the
        // suffix comes from the bundle field, not from the userID.
        const std::string profile = player + kSeparator + f.Get("bundle");
        ClubRow club;
        club.name = name;
        club.title = f.Get("title");
        club.description = f.Get("description");
        club.owner = player;
        club.ownerProfile = profile;
        club.country = f.Get("country");
        club.isPublic = isPublic == "True";
        // A private club gets its PIN at once. The founder learns it from the reply below, which
        // is built as the owner's copy.
        club.password = club.isPublic ? "" : Pin();
        club.hasImage = !picture.empty();
        club.creationTime = club.updateTime = NowMs();
        std::string refusal;
        const bool stored = db_.Write([&] {
            if (FindMemberClub(db_, player)) return Refuse(refusal, "Leave your club first");
            // Names have to be unique because Join looks a club up by name.
            if (FindClubByName(db_, name)) return Refuse(refusal, "Club name is taken");
            const auto id = AddClub(db_, club);
            if (!id) return false;
            // The member row and the picture's file name both need the id, so the club is inserted
            // before either.
            club.id = *id;
            if (!AddClubMember(db_, {player, club.id, profile, f.Get("memberName").empty() ? player : f.Get("memberName"),
                                     club.creationTime}))
                return false;
            // A founder is no longer looking for a club, so requests waiting at other clubs are
            // removed in the same transaction.
            return RemoveJoinRequestsOf(db_, player) && SavePicture("club", club.id, picture);
        });
        // A refusal also makes Write return false, so it is tested before stored; otherwise the
        // caller would see the general storage error instead of the reason.
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        ordered reply;
        // Read only after the commit, so the reply holds the new member and the rank with this
        // club counted.
        db_.Read([&] {
            reply["club"] = InfoJson(db_, request, club, true);
            return true;
        });
        reply["error"] = "";
        return Reply(reply);
    }

    // Three ways through: a public club takes the player at once and ignores the password, a
    // private one takes whoever sends its password, and without a password it records a request
    // for the owner.
    DevResponse Join(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "club", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        if (!AllUtf8(f)) return Error("text is not UTF-8");
        const std::string player = Plain(f.Get("userID"));
        const std::string profile = player + kSeparator + f.Get("bundle");
        const std::string password = f.Get("password");
        const std::string name = f.Get("name").empty() ? player : f.Get("name");
        std::string refusal, message;
        // Filled inside the transaction but sent after it.
        std::optional<std::pair<std::string, std::string>> notice;   // owner, frame
        const bool stored = db_.Write([&] {
            auto club = FindClubByName(db_, f.Get("club"));
            if (!club) return Refuse(refusal, "No such club");
            if (FindMemberClub(db_, player)) return Refuse(refusal, "Leave your club first");
            // Tested before the private branch, so a full club takes no join requests either.
            if (ClubMembers(db_, club->id).size() >= kMaxMembers) return Refuse(refusal, "Club is full");
            if (!club->isPublic && password.empty()) {
                const PlayerFacts facts = FactsOf(db_, player);
                ClubJoinRequest r;
                // The request is saved under the plain player id, the same key by which
                // JoinResponse finds it.
                r.userID = player;
                r.name = name;
                r.avatar_url = facts.avatar;
                r.country = facts.country;
                r.level = facts.level;
                r.rank = facts.rank;
                if (!PutJoinRequest(db_, club->id, player, WriteIMRecord(r))) return false;
                ClubJoinRequestReply payload;
                // The owner is sent just this request, not the whole list; JoinList gives that.
                payload.list = std::vector<ClubJoinRequest>{r};
                notice.emplace(club->owner, IMFrame::Make("IMClubJoinRequests", WriteIMRecord(payload)));
                message = "Your request to join " + club->name + " was sent";
                return true;
            }
            // Reached with a password present whenever the club is private. A wrong one is refused
            // and leaves no join request behind.
            if (!club->isPublic && password != club->password) return Refuse(refusal, "Wrong password!");
            message = "You joined " + club->name;
            return AddMember(*club, player, profile, name);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        // Pushed after the commit, so the owner never hears of a request that was rolled back.
        if (notice) state_.notices->Push(notice->first, notice->second);
        return Message(message);
    }

    // Removes the caller from the club and settles what becomes of it, all in one transaction, so
    // that no club is left with an owner who is not a member.
    DevResponse Leave(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        const std::string player = Plain(f.Get("userID"));
        std::string refusal, message;
        const bool stored = db_.Write([&] {
            const auto id = FindMemberClub(db_, player);
            if (!id) return Refuse(refusal, "You are not in a club");
            auto club = FindClub(db_, *id);
            if (!club || !RemoveClubMember(db_, player)) return false;
            message = "You left " + club->name;
            // For an ordinary member the club stays as it is, apart from the new update time that
            // shows others the change.
            if (club->owner != player) return Touch(*club);
            // The owner's club passes to its longest member; an empty club closes.
            const auto rest = ClubMembers(db_, club->id);
            // Read after the removal, so the leaving owner is not in the list and front() is
            // someone else. The empty case has to come first, as front() on an empty vector is
            // undefined.
            if (rest.empty()) return DeleteClub(db_, club->id);
            club->owner = rest.front().player;
            // Moves together with owner: lookups use the plain id, while ClubJson sends the
            // profile.
            club->ownerProfile = rest.front().profile;
            return Touch(*club);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        return Message(message);
    }

    // Switches the caller's club between public and private. Only the owner may do so, and the
    // check runs against the stored club inside the transaction.
    DevResponse Lock(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "clubID", "isPublic", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        const std::string isPublic = f.Get("isPublic");
        if (isPublic != "True" && isPublic != "False") return Error("bad field isPublic");
        const auto id = Number(f.Get("clubID"));
        std::string refusal;
        const bool stored = db_.Write([&] {
            // A clubID that is not a number ends in the same refusal as an unknown one.
            auto club = id ? FindClub(db_, *id) : std::nullopt;
            if (!club) return Refuse(refusal, "No such club");
            if (club->owner != Plain(f.Get("userID"))) return Refuse(refusal, "Only the owner can do that");
            club->isPublic = isPublic == "True";
            // Opening the club drops its PIN, and closing it again draws a new one. Locking a club
            // that is already private keeps the PIN its owner has handed out.
            if (club->isPublic) club->password.clear();
            else if (club->password.empty()) club->password = Pin();
            return Touch(*club);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        return Reply(ordered{{"error", ""}});
    }

    DevResponse Kick(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "memberIDs", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        // Parsed without exceptions: broken JSON gives a discarded value, which is not an array
        // and so falls under the check below.
        const auto ids = nlohmann::json::parse(f.Get("memberIDs"), nullptr, false);
        if (!ids.is_array() || ids.empty() ||
            !std::all_of(ids.begin(), ids.end(), [](const auto& e) { return e.is_string(); }))
            return Error("bad field memberIDs");
        const std::string owner = Plain(f.Get("userID"));
        std::string refusal;
        std::size_t kicked = 0;
        const bool stored = db_.Write([&] {
            // The club is found through its owner, so the request needs no club id and cannot
            // reach another's club.
            auto club = FindOwnedClub(db_, owner);
            if (!club) return Refuse(refusal, "Only the owner can do that");
            // Two passes: every id is checked before the first removal, so one wrong id refuses
            // the whole list.
            std::vector<std::string> players;
            for (const auto& e : ids) {
                const std::string p = Plain(e.get<std::string>());
                // An owner cannot kick themselves; Leave handles that, with the succession. A
                // player in no club gives an empty optional, which never equals the id and is
                // refused too.
                if (p == owner || FindMemberClub(db_, p) != club->id) return Refuse(refusal, "Not a member of your club");
                players.push_back(p);
            }
            for (const auto& p : players)
                if (!RemoveClubMember(db_, p)) return false;
            kicked = players.size();
            return Touch(*club);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        return Message(kicked == 1 ? "1 player left the club" : std::to_string(kicked) + " players left the club");
    }

    // Starts the club's event or raises the running one. A club has one event at a time, and
    // whether the stored one has ended decides which of the two happens.
    DevResponse UpgradeEvent(const DevRequest& request) {
        const auto form = FormOf(request);
        if (!form) return Error("bad form");
        const Form& f = form->fields;
        if (auto missing = MissingField(f, {"userID", "accessToken", "club", "type", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        if (!AllUtf8(f)) return Error("text is not UTF-8");
        const auto clubId = Number(f.Get("club"));
        const auto type = Number(f.Get("type"));
        if (!clubId) return Error("No such club");
        // Number gives no negatives, so this leaves the types 0 to 3.
        if (!type || *type > 3) return Error("bad field type");
        std::string picture;
        if (auto it = form->files.find("image"); it != form->files.end()) {
            if (!GoodPicture(it->second)) return Error("Bad picture");
            picture = it->second;
        }
        std::string refusal;
        // Declared outside the transaction because the reply is built from it after the commit.
        ClubEventRow event;
        const bool stored = db_.Write([&] {
            auto club = FindClub(db_, *clubId);
            if (!club) return Refuse(refusal, "No such club");
            if (club->owner != Plain(f.Get("userID"))) return Refuse(refusal, "Only the owner can do that");
            const long long now = NowMs();
            const auto old = FindClubEvent(db_, club->id);
            // A running event is changed in place: it keeps its id, start and end, so an upgrade
            // does not lengthen it. An ended one is replaced by a new event starting now.
            if (old && old->end > now) {
                // The same type passes, which lets an owner change the text or picture without
                // moving up.
                if (*type < old->type) return Refuse(refusal, "An event never goes down a tier");
                event = *old;
            } else {
                event.club = club->id;
                event.creationTime = event.start = now;
                // Seven days are 604,800,000 milliseconds, the unit of NowMs.
                event.end = now + kEventDays * 24 * 3600 * 1000;
            }
            event.type = static_cast<int>(*type);
            // Asks whether the field was sent, not whether it has text: an empty title clears the
            // old one, a missing field keeps it.
            if (f.Has("title")) event.title = f.Get("title");
            if (f.Has("description")) event.description = f.Get("description");
            // An upgrade without a new picture keeps the flag, and with it the file saved earlier.
            event.hasImage = event.hasImage || !picture.empty();
            event.updateTime = now;
            const auto id = PutClubEvent(db_, event);
            if (!id) return false;
            // The id names the picture's file, so the event is stored before the picture.
            event.id = *id;
            return SavePicture("event", event.id, picture) && Touch(*club);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        return Reply(ordered{{"club_event", EventJson(request, event)}, {"error", ""}});
    }

    // Lists at most kSearchLimit clubs, read in a single transaction so that member counts and
    // pending requests belong to the same state.
    DevResponse Search(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        if (!AllUtf8(f)) return Error("text is not UTF-8");
        const std::string player = Plain(f.Get("userID"));
        ordered list = ordered::array();
        db_.Read([&] {
            for (const auto& c : SearchClubs(db_, f.Get("txtSearch"), kSearchLimit)) {
                ordered entry;
                // Anyone may search, so the password is left blank, even for a club the caller
                // owns.
                entry["club"] = ClubJson(db_, request, c, false);
                entry["ownerName"] = entry["club"]["ownerName"];
                entry["count"] = entry["club"]["memberCount"];
                // Tells the caller's own pending requests apart, club by club.
                entry["requestPending"] = HasJoinRequest(db_, c.id, player);
                list.push_back(std::move(entry));
            }
            return true;
        });
        return Reply(ordered{{"driftClubs", list}, {"refreshInterval", kRefreshInterval},
                             {"lastUpdateTime", std::to_string(NowMs())}, {"error", ""}});
    }

    DevResponse Report(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "type", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        if (!AllUtf8(f)) return Error("text is not UTF-8");
        const auto type = Number(f.Get("type"));
        // Allows the types 0 to 6.
        if (!type || *type > 6) return Error("bad field type");
        // Only the reporter's id is cut to its plain part; the target and the other ids are stored
        // as sent.
        UserReportRow r{Plain(f.Get("userID")), f.Get("targetUserID"), f.Get("clubID"), f.Get("eventID"),
                        f.Get("chatContent"), f.Get("description"), static_cast<int>(*type), NowMs()};
        // A single insert through AddUserReport, which is given kKeptReports as its bound.
        if (!db_.Write([&] { return AddUserReport(db_, r, kKeptReports); })) return Error("cannot store the report");
        return Message("Thank you, your report was sent");
    }

    DevResponse CheckUpdate(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        // "0" stands for no club or no event, so a player without either still gets a complete
        // reply.
        std::string updateTime = "0", eventTime = "0";
        db_.Read([&] {
            const auto id = FindMemberClub(db_, Plain(f.Get("userID")));
            const auto club = id ? FindClub(db_, *id) : std::nullopt;
            if (!club) return true;
            // The value Touch raises, so a client can compare it with the one it holds and fetch
            // the club only when it differs.
            updateTime = std::to_string(club->updateTime);
            if (const auto event = FindClubEvent(db_, club->id)) eventTime = std::to_string(event->updateTime);
            return true;
        });
        return Reply(ordered{{"eventImageTime", eventTime}, {"updateTime", updateTime},
                             {"refreshInterval", kRefreshInterval}, {"error", ""}});
    }

    DevResponse JoinList(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "clubID", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        ordered list = ordered::array();
        db_.Read([&] {
            // The list is that of the club the caller owns; anyone else gets an empty list rather
            // than an error.
            const auto club = FindOwnedClub(db_, Plain(f.Get("userID")));
            if (!club) return true;
            for (const auto& [player, record] : JoinRequests(db_, club->id)) {
                // Parsed without exceptions; a record that is not a JSON object is left out and
                // the rest still goes through.
                auto j = ordered::parse(record, nullptr, false);
                if (j.is_object()) list.push_back(std::move(j));
            }
            return true;
        });
        return Reply(ordered{{"list", list}});
    }

    // The owner's answer to a join request. The stored request is the proof that the player asked,
    // so without one nobody can be added.
    DevResponse JoinResponse(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "clubID", "target", "accept", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        const std::string accept = f.Get("accept");
        // Lower case here, unlike the "True" and "False" of isPublic.
        if (accept != "true" && accept != "false") return Error("bad field accept");
        const auto id = Number(f.Get("clubID"));
        const std::string target = Plain(f.Get("target"));
        std::string refusal, message;
        const bool stored = db_.Write([&] {
            auto club = id ? FindClub(db_, *id) : std::nullopt;
            if (!club) return Refuse(refusal, "No such club");
            if (club->owner != Plain(f.Get("userID"))) return Refuse(refusal, "Only the owner can do that");
            const auto requests = JoinRequests(db_, club->id);
            const auto it = std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.first == target; });
            if (it == requests.end()) return Refuse(refusal, "No such request");
            // Removed for either answer. If a check further down refuses, the transaction rolls
            // back and the request is still there to be answered later.
            if (!RemoveJoinRequest(db_, club->id, target)) return false;
            if (accept == "false") {
                message = "Request declined";
                return true;
            }
            // Time has passed since the request, so the rules of Join are checked again: the
            // player may have a club by now, or the club may have filled up.
            if (FindMemberClub(db_, target)) return Refuse(refusal, "The player is in a club already");
            if (ClubMembers(db_, club->id).size() >= kMaxMembers) return Refuse(refusal, "Club is full");
            const auto r = ReadIMRecord<ClubJoinRequest>(it->second);
            // Falls back to the plain id when the record cannot be read or holds no name.
            const std::string name = r && r->name && !r->name->empty() ? *r->name : target;
            message = name + " joined " + club->name;
            return AddMember(*club, target, target + kSeparator + f.Get("bundle"), name);
        });
        if (!refusal.empty()) return Error(refusal);
        if (!stored) return Error("cannot store the club");
        return Message(message);
    }

    // Gives the club the caller has joined and the one they own. An owner who is also a member
    // finds the same club in both; where there is none, the entry is null.
    DevResponse Info(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        const std::string player = Plain(f.Get("userID"));
        ordered reply;
        db_.Read([&] {
            const auto joined = FindMemberClub(db_, player);
            const auto club = joined ? FindClub(db_, *joined) : std::nullopt;
            ordered extra = ordered::array();
            if (club) {
                for (const auto& m : ClubMembers(db_, club->id))
                    extra.push_back(ordered{{"userID", m.profile}, {"level", FactsOf(db_, m.player).level}});
            }
            reply["club_join_extra"] = extra;
            // A plain member gets the club without its password; only a match with the owner's id
            // makes it the owner's copy.
            reply["club_join"] = club ? InfoJson(db_, request, *club, club->owner == player) : ordered();
            const auto owned = FindOwnedClub(db_, player);
            reply["club_own"] = owned ? InfoJson(db_, request, *owned, true) : ordered();
            return true;
        });
        reply["error"] = "";
        reply["message"] = "";
        return Reply(reply);
    }

    // The members' scores while their club's event runs. Without a club, without an event or once
    // the event has ended, the list is empty and still no error.
    DevResponse ScoreEvent(const DevRequest& request) {
        const Form& f = request.form;
        if (auto missing = MissingField(f, {"userID", "accessToken", "bundle"}); !missing.empty())
            return Error("missing field " + missing);
        ordered scores = ordered::array();
        db_.Read([&] {
            const auto id = FindMemberClub(db_, Plain(f.Get("userID")));
            const auto event = id ? FindClubEvent(db_, *id) : std::nullopt;
            if (!event || event->end <= NowMs()) return true;
            // Reading id is valid here, since an event was looked up only when id had a value.
            for (const auto& m : ClubMembers(db_, *id)) {
                const PlayerFacts facts = FactsOf(db_, m.player);
                scores.push_back(ordered{{"name", m.name}, {"score", facts.score}, {"guid", m.player},
                                         {"country_code", facts.country}});
            }
            return true;
        });
        return Reply(ordered{{"scores", scores}, {"error", ""}});
    }

    DevResponse Picture(const DevRequest& request, const char* kind) {
        // Only digits pass, so the file name is built from a plain number and nothing else of the
        // request.
        const auto id = Number(request.form.Get("id"));
        if (!id) return DevResponse::Status(404);
        std::string bytes;
        // A missing file and an empty one both answer 404.
        if (!engine::AtomicFile::ReadAll(state_.files.PathOf(ImageFile(kind, *id)), bytes) || bytes.empty())
            return DevResponse::Status(404);
        DevResponse response = DevResponse::Text(std::move(bytes));
        // Replaces the type of the text reply, which serves here to carry the raw bytes.
        response.contentType = "image/png";
        return response;
    }

private:
    // Returns false so that a transaction can record its reason and fail in one return statement.
    // Callers tell a refusal from a storage failure by whether the text is empty.
    static bool Refuse(std::string& refusal, const char* why) {
        refusal = why;
        return false;
    }

    bool Touch(ClubRow& club) {
        // Always later than before, even for two changes in one millisecond or a clock set back:
        // with 5000 stored and the clock at 5000, the new time is 5001. A client comparing times
        // through CheckUpdate would miss an equal one.
        club.updateTime = std::max(NowMs(), club.updateTime + 1);
        return UpdateClub(db_, club);
    }

    // The common end of Join and JoinResponse; run it inside their transaction, after the checks
    // for another club and for room. The player's requests go everywhere, not just at this club.
    bool AddMember(ClubRow& club, const std::string& player, const std::string& profile, const std::string& name) {
        return AddClubMember(db_, {player, club.id, profile, name, NowMs()}) && RemoveJoinRequestsOf(db_, player) &&
               Touch(club);
    }

    // Written inside the page's transaction: a failed write rolls the club back.
    bool SavePicture(const char* kind, long long id, const std::string& png) {
        // No picture counts as success, so callers can chain this with their other steps.
        return png.empty() || engine::AtomicFile::Write(state_.files.PathOf(ImageFile(kind, id)), png);
    }

    ServerState& state_;
    Database& db_;
};

} // namespace club_pages

void RegisterClubEndpoints(Router& router, ServerState& state) {
    // Each handler holds a copy of this pointer, so the one service lives as long as the router
    // keeps its pages.
    auto service = std::make_shared<club_pages::ClubService>(state);
    using S = club_pages::ClubService;
    const auto page = [&](const std::string& base, const char* name, DevResponse (S::*method)(const DevRequest&)) {
        // Captures the member pointer by value, because the handler runs long after this function
        // has returned.
        router.Add(base + name, [service, method](const DevRequest& r) { return ((*service).*method)(r); });
    };
    page(kStoreVerificationBase, "club_create.jsp", &S::Create);
    page(kStoreVerificationBase, "club_join.jsp", &S::Join);
    page(kStoreVerificationBase, "club_leave.jsp", &S::Leave);
    page(kStoreVerificationBase, "club_lock.jsp", &S::Lock);
    page(kStoreVerificationBase, "club_kick.jsp", &S::Kick);
    page(kStoreVerificationBase, "event_upgrade.jsp", &S::UpgradeEvent);
    page(kStoreVerificationBase, "club_search_2.jsp", &S::Search);
    page(kStoreVerificationBase, "user_report.jsp", &S::Report);
    page(kStoreVerificationBase, "club_check_update.jsp", &S::CheckUpdate);
    page(kStoreVerificationBase, "club_join_list.jsp", &S::JoinList);
    page(kStoreVerificationBase, "club_join_response.jsp", &S::JoinResponse);
    page(kStoreVerificationBase, "club_info.jsp", &S::Info);
    // The only page here under the other base path.
    page(kServerBase, "get_score_event.jsp", &S::ScoreEvent);
    // The picture pages pass a kind as well, which does not fit the signature page takes, so they
    // are added directly.
    router.Add(kStoreVerificationBase + "club_image.jsp", [service](const DevRequest& r) { return service->Picture(r, "club"); });
    router.Add(kStoreVerificationBase + "event_image.jsp", [service](const DevRequest& r) { return service->Picture(r, "event"); });
}

} // namespace devserver
