// The room lists screens follow: web-list listeners and the filtered lists they read.
#include <algorithm>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "multiplayer/NetworkLobby.h"

namespace {

struct WebRoomsListener {
    const void* owner = nullptr;
    std::function<void()> call;
};

std::vector<WebRoomsListener>& WebListeners() {
    static std::vector<WebRoomsListener> listeners;
    return listeners;
}

bool NameKept(const std::string& name, const std::string& filter) {
    return filter.empty() || name.find(filter) != std::string::npos;
}

} // namespace

void NetworkLobby::DoFetchingWebRooms(const void* owner, std::function<void()> listener) {
    auto& listeners = WebListeners();
    const bool known = std::any_of(listeners.begin(), listeners.end(),
                                   [&](const WebRoomsListener& l) { return l.owner == owner; });
    if (!known) listeners.push_back({owner, std::move(listener)});
}

void NetworkLobby::StopFetchingWebRooms(const void* owner) {
    auto& listeners = WebListeners();
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const WebRoomsListener& l) { return l.owner == owner; }),
                    listeners.end());
}

std::size_t NetworkLobby::WebRoomsListenerCount() { return WebListeners().size(); }

void NetworkLobby::onUpdateTrigger() {
    // A listener may register or leave while it runs: call a copy.
    const std::vector<WebRoomsListener> listeners = WebListeners();
    for (const auto& listener : listeners) {
        if (!listener.call) {
            Debug::LogError("null action");
            continue;
        }
        try {
            listener.call();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
}

void NetworkLobby::getSortedRoomsList(std::vector<platform::RoomListing>& out, const std::string& filter) {
    out.clear();
    for (const auto& listing : LobbyRooms)
        if (NameKept(listing.name, filter)) out.push_back(listing);
}

void NetworkLobby::getSortedRoomsList(std::vector<WebRoomInfo>& out, const std::string& filter) {
    out.clear();
    for (const auto& record : WebRooms)
        if (NameKept(record.GameId, filter)) out.push_back(record);
}

void NetworkLobby::ResetRoomListsForTests() {
    LobbyRooms.clear();
    WebRooms.clear();
    WebListeners().clear();
}
