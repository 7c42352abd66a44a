/*
 * Fills the rule table that the inherited search reads through Rules(), so this class adds data
 * and no search steps: free rooms only, type "Free", random matching on, ping measurement off.
 */
#include "multiplayer/MultiplayerFreePlay.h"

const QuickPlayRules MultiplayerFreePlay::kRules{
    .guiState = "MultiplayerFreePlay",
    .offlineBannerIsOnline = true,
    .freeRoomsOnly = true,
    .measurePing = false,
    .expectedKeys = {"sessionIsBlocked", "gameIsPlaying", "version", "RoomType"},
    .expectedRoomType = "Free",
    .expectedCapacity = 6,
    .randomMatching = true,
    .closeProgressAtLobby = true,
    .restartBeforeMaster = false,
    .lanTimeoutIsRandomFailure = true,
    .freeTracks = true,
    .roomTypePreference = "Free",
    .createMode = 1,
    .storeGameTypeOnCreate = false,
};
