#include "support/RoomTestKit.h"

#include <algorithm>

#include "platform/RoomHub.h"

bool RoomRecorder::Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

int RoomRecorder::Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

void RoomRecorder::OnRoomListUpdate(const std::vector<platform::RoomListing>& changes) {
    for (const auto& l : changes) events.push_back("listing " + l.name + (l.removedFromList ? " removed" : ""));
}

void RoomRecorder::OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange& c) {
    for (const auto& e : changed)
        events.push_back("room " + std::get<std::string>(e.key) + (e.value.index() == 0 ? " null" : "") + " by " +
                         std::to_string(c.sender) + " flags " + std::to_string(c.webFlags));
}

void RoomRecorder::OnPlayerPropertiesUpdate(const platform::RoomPlayer& p, const PropertyTable& changed,
                                            const platform::PropertyChange& c) {
    for (const auto& e : changed)
        events.push_back("player " + p.ToString() + " " + std::get<std::string>(e.key) +
                         (e.value.index() == 0 ? " null" : "") + " by " + std::to_string(c.sender));
}

platform::RoomOptions GameRoomOptions(std::int32_t maxPlayers, PropertyTable props) {
    platform::RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.customRoomProperties = std::move(props);
    o.customRoomPropertiesForLobby = {"playerName", "gameIsPlaying", "RoomType", "pingClass", "version", "Full"};
    return o;
}

std::vector<std::unique_ptr<platform::RoomClient>> ClientsInOneRoom(platform::RoomHub& hub,
                                                                    platform::RoomClient::ClockFn clock, int count) {
    std::vector<std::unique_ptr<platform::RoomClient>> clients;
    auto serviceAll = [&] {
        for (auto& c : clients) c->Service();
    };
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<platform::RoomClient>(hub.Connector(), clock));
        clients.back()->ConnectToRegion("eu");
        serviceAll();
        if (i == 0) clients.back()->CreateRoom("r", {});
        else clients.back()->JoinRoom("r");
        serviceAll();
    }
    return clients;
}
