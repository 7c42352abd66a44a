/*
 * Fills the rule table that the inherited search reads through Rules(): ping is measured, random
 * matching and the free-rooms limit are off, and "Full" and "pingClass" are among the expected
 * keys.
 */
#include "multiplayer/MultiplayerQuickPlay.h"

const QuickPlayRules MultiplayerQuickPlay::kRules{
    .guiState = "MultiplayerQuickPlay",
    .offlineBannerIsOnline = false,
    .freeRoomsOnly = false,
    .measurePing = true,
    .expectedKeys = {"sessionIsBlocked", "gameIsPlaying", "version", "RoomType", "Full", "pingClass"},
    .expectedRoomType = "",
    .expectedCapacity = 6,
    .randomMatching = false,
    .closeProgressAtLobby = true,
    .restartBeforeMaster = false,
    .lanTimeoutIsRandomFailure = false,
    .freeTracks = false,
    .roomTypePreference = "",
    // Rooms of four players, which the random join's capacity of 6 finds.
    .createMode = 1,
    .storeGameTypeOnCreate = false,
};
