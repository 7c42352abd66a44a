/*
 * Registers every group of endpoints on one router, all with the same server state. DevServer's
 * constructor calls it after setting the state's room server and before reading its notices. The
 * database is opened only later, in Start, so a group must not query it while registering.
 */
#include "tools/devserver/Endpoints.h"

namespace devserver {

void RegisterEndpoints(Router& router, ServerState& state) {
    RegisterStartupEndpoints(router, state);
    RegisterRoomEndpoints(router, state);
    RegisterGameDataEndpoints(router, state);
    RegisterPlayerEndpoints(router, state);
    RegisterStoreEndpoints(router, state);
    RegisterInboxEndpoints(router, state);
    RegisterBackupEndpoints(router, state);
    RegisterLeaderboardEndpoints(router, state);
    RegisterReplayEndpoints(router, state);
    RegisterReportEndpoints(router, state);
    RegisterPushEndpoints(router, state);
    RegisterRewardEndpoints(router, state);
    RegisterWebRoomListEndpoints(router, state);
    RegisterClubEndpoints(router, state);
    RegisterAvatarEndpoints(router, state);
    RegisterChatEndpoints(router, state);
    RegisterInformationEndpoints(router, state);
    RegisterAdboardEndpoints(router, state);
    RegisterGiftEndpoints(router, state);
    RegisterMoreGamesEndpoints(router, state);
    RegisterSocialEndpoints(router, state);
}

} // namespace devserver
