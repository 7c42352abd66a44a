#pragma once
// The quick-match entries with the game's room client on an in-process hub of the test,
// scripted room peers on the same hub, the online controller and a small track list.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/SceneFlowFixture.h"

class QuickPlayFixture : public SceneFlowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    T* Entry(const char* name = "Entry") {
        return engine::GameObject::Create(name)->template AddComponent<T>();
    }
    // A peer in a new room of that capacity with the lobby keys the game lists.
    platform::RoomClient& HostRoom(const std::string& name, std::int32_t capacity, PropertyTable props);
    // The props a matching quick-match room carries.
    static PropertyTable PlayingRoom(const std::string& roomType = "");
    platform::RoomClient& Peer(const std::string& nick);
    void Step(int frames = 1);
    bool StepUntil(const std::function<bool()>& done, double seconds = 30.0);
    // The connection the game's client uses now.
    int GameConnection() const { return hub->LastConnection(); }
    bool BannerIs(const std::string& key) const;
    // A room heard on the local network.
    static NetworkLobby::Room Lan(const std::string& name, const std::string& roomType = "");

    std::unique_ptr<platform::RoomHub> hub;
    std::vector<std::unique_ptr<platform::RoomClient>> peers;
    platform::RoomClient* client = nullptr;
    NetworkLobby* lobby = nullptr;
};
