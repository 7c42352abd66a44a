#pragma once
// Places a race track's computer cars: alone it makes them locally; online the master deals
// them out among the room's players and each makes its share as network objects it owns.
// Car i of a level starts at the object's child i.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "platform/NetworkView.h"
#include "platform/RoomTypes.h"

class NetworkLobby;
namespace platform { struct CallInfo; class RoomClient; }

class InstantiateAI : public platform::NetworkBehaviour {
public:
    struct CarsInluded {
        std::vector<std::string> carNames;
    };
    static constexpr std::int32_t kViewId = 3;
    static constexpr const char* kCall = "createAIOnClient";

    std::vector<CarsInluded> Levels;   // 0 easy, 1 medium, 2 hard
    engine::Ref<NetworkLobby> lobby;
    // The room client the view talks through; null: the game's.
    platform::RoomClient* roomClient = nullptr;

    // "createAIOnClient": only the named player creates the car.
    void createAIOnClient(const platform::RoomPlayer& player, const std::string& carModel, engine::Vector3 position,
                          engine::Quaternion rotation);
    // 0 easy, 1 "Medium", 2 "Hard".
    static int DifficultyIndex();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    platform::RoomClient* Client() const;
    void PlaceLocally(const std::vector<std::string>& names);
    void Deal(const std::vector<std::string>& names);
    void Listen();
    platform::NetworkView* listening_ = nullptr;
};
