#pragma once
// Every endpoint group of the stand-in. A group is one file that defines its Register
// function (adding its handlers, writing its fixed texts' defaults and naming its default
// rows); adding a group is that file plus one line in RegisterEndpoints. Registration runs
// once, as the server is made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/devserver/InboxNotices.h"

namespace platform {
class RoomServer;
}

namespace devserver {

class Database;
class Router;
class StateStore;

// Where the groups keep their state: fixed texts (configuration, prices, the advert …) as
// files a person edits, everything the game changes in the database. db is the connection
// of the HTTP server's thread; handlers run on that thread only.
struct ServerState {
    StateStore& files;
    Database& db;
    // Run once the database is open and the old files are imported, each in one
    // transaction: a group's default rows where it has none yet.
    std::vector<std::function<bool(Database&)>> defaults;
    // The stand-in's room service (not running without a room port).
    platform::RoomServer* rooms = nullptr;
    // Frames for the inbox's players, queued by the pages after their commit.
    std::shared_ptr<InboxNotices> notices = std::make_shared<InboxNotices>();
};

// The web services' base paths (each host serves all of them).
inline const std::string kServerBase = "/Brimhalt/";
inline const std::string kStoreVerificationBase = "/BrimhaltIAP/";
inline const std::string kMessagingBase = "/BrimhaltIM/";
inline const std::string kStoreDataBase = "/BrimhaltStore/";
inline const std::string kInformationBase = "/BrimhaltInfo/";
inline const std::string kSocialBase = "/BrimhaltSocial/";

void RegisterEndpoints(Router& router, ServerState& state);

void RegisterStartupEndpoints(Router& router, ServerState& state);
void RegisterRoomEndpoints(Router& router, ServerState& state);
void RegisterGameDataEndpoints(Router& router, ServerState& state);
void RegisterPlayerEndpoints(Router& router, ServerState& state);
void RegisterStoreEndpoints(Router& router, ServerState& state);
void RegisterInboxEndpoints(Router& router, ServerState& state);
void RegisterBackupEndpoints(Router& router, ServerState& state);
void RegisterLeaderboardEndpoints(Router& router, ServerState& state);
void RegisterReplayEndpoints(Router& router, ServerState& state);
void RegisterReportEndpoints(Router& router, ServerState& state);
void RegisterPushEndpoints(Router& router, ServerState& state);
void RegisterRewardEndpoints(Router& router, ServerState& state);
void RegisterWebRoomListEndpoints(Router& router, ServerState& state);
void RegisterClubEndpoints(Router& router, ServerState& state);
void RegisterAvatarEndpoints(Router& router, ServerState& state);
void RegisterGiftEndpoints(Router& router, ServerState& state);
// A "jqs_giftitem_…" purchase adds its item to the buyer's gift items; products is the
// client's JSON list, which may name only that item. Inside Database::Write.
bool IsGiftPurchase(const std::string& productId);
bool StoreGiftPurchase(Database& db, const std::string& buyer, const std::string& productId, const std::string& products);

struct DevRequest;
// The absolute address of the player's avatar page on the host asked; "" without an avatar.
// Inside Database::Read or Write.
std::string AvatarAddress(Database& db, const DevRequest& request, const std::string& player);
void RegisterChatEndpoints(Router& router, ServerState& state);
void RegisterInformationEndpoints(Router& router, ServerState& state);
// The maker's other games: "/more_games/getmoregames" and "/more_games/getimage".
void RegisterMoreGamesEndpoints(Router& router, ServerState& state);
void RegisterSocialEndpoints(Router& router, ServerState& state);
void RegisterAdboardEndpoints(Router& router, ServerState& state);

} // namespace devserver
