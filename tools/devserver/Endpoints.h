#pragma once
// Every endpoint group of the stand-in. A group is one file that defines its Register
// function (adding its handlers and writing its state defaults); adding a group is that file
// plus one line in RegisterEndpoints. Registration runs once, as the server is made.
#include <string>

namespace devserver {

class Router;
class StateStore;

// The web services' base paths (each host serves all of them).
inline const std::string kServerBase = "/Brimhalt/";
inline const std::string kStoreVerificationBase = "/BrimhaltIAP/";
inline const std::string kMessagingBase = "/BrimhaltIM/";
inline const std::string kStoreDataBase = "/BrimhaltStore/";
inline const std::string kInformationBase = "/BrimhaltInfo/";

void RegisterEndpoints(Router& router, StateStore& state);

void RegisterStartupEndpoints(Router& router, StateStore& state);
void RegisterRoomEndpoints(Router& router, StateStore& state);
void RegisterGameDataEndpoints(Router& router, StateStore& state);
void RegisterPlayerEndpoints(Router& router, StateStore& state);
void RegisterStoreEndpoints(Router& router, StateStore& state);
void RegisterInboxEndpoints(Router& router, StateStore& state);
void RegisterBackupEndpoints(Router& router, StateStore& state);
void RegisterLeaderboardEndpoints(Router& router, StateStore& state);
void RegisterReplayEndpoints(Router& router, StateStore& state);

} // namespace devserver
