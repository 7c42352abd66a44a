#pragma once
// The online controller, kept across scene loads. Grows section by section: each block below
// belongs to one duty of the controller.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkLobby : public engine::Behaviour {
public:
    static engine::Ref<NetworkLobby> Instance;

    // --- configuration values set at start-up
    static inline double version = -1;                 // online play's version; -1 refuses it
    static inline float Range1 = 100.0f;               // rank bucket sizes of matchmaking
    static inline float Range2 = 1000.0f;
    static inline float Range3 = 10000.0f;
    static inline int FindMatchRangRetryCount = 4;     // bucket attempts before a room is made
    static inline bool UseWebRooms = true;             // room lists from the game server's web list
    static inline bool EnableSwitchMasterServer = true;
    static inline bool EnableMultiplayerFixV0 = true;

    // --- server time and country

    // --- level flow (the least the menu commands and the online loader need)
    std::string state;             // the lobby's named state
    int levelLoadedCalls = 0;
    // Switches the named state, running state + "_OnExit" and the routine named like the state.
    void NextState(const std::string& stateName);
    // Sends "setPlayerInfo" (local player, name, state) to all, buffered; player is unused.
    void SetPlayerInfo(int player, const std::string& name, const std::string& playerState);
    // Resumes the room's incoming queue and interest group 10 after a level load.
    void OnLevelLoaded();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
