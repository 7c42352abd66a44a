#pragma once
// The online controller, kept across scene loads. Grows section by section: each block below
// belongs to one duty of the controller.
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

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
