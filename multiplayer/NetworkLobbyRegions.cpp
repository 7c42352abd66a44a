// NetworkLobby: connecting to the room service and the search for the region with the lowest ping.
#include <algorithm>
#include <cctype>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/PlayerPrefs.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "social/InboxManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

namespace {

using platform::ClientState;

std::string Lower(std::string text) {
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Idle(ClientState s) { return s == ClientState::PeerCreated || s == ClientState::Disconnected; }

void Identify(platform::RoomClient& client) {
    client.appId = ConfigFile::PhotonAppId;
    client.appVersion = NetworkLobby::photonVersion();
}

} // namespace

// A userRegion other than none wins; otherwise bestRegion, which FindBestRegion fills, is used.
std::string NetworkLobby::region() { return userRegion != "none" ? userRegion : bestRegion; }

bool NetworkLobby::RequireConnection() {
    const ClientState s = Client().State();
    return s == ClientState::PeerCreated || s == ClientState::ConnectingToNameServer ||
           s == ClientState::ConnectedToNameServer;
}

bool NetworkLobby::inDifferentRegion(const std::string& code) {
    const std::string& current = Client().CurrentRegion();
    if (current.empty()) return false;
    // Only the start has to match, so a current region eu/x is the same as code eu. With no
    // current region, nothing counts as different.
    return current.rfind(code, 0) != 0;
}

void NetworkLobby::Connect() {
    auto& client = Client();
    Identify(client);
    if (client.State() == ClientState::ConnectedToNameServer) {
        // Only drops the connection; connecting to a region takes a further call once the client
        // is idle.
        client.Disconnect();
        return;
    }
    GuiManager::ShowConnectingSmallIcon(10.0f);
    if (client.State() == ClientState::ConnectingToMasterServer && !client.CurrentRegion().empty()) {
        client.Disconnect();
        return;
    }
    if (UseWebRooms) {
        // If the state is not idle right after Disconnect, ConnectToRegion is left to a later
        // call.
        if (inDifferentRegion(region()) && client.State() != ClientState::Disconnected) client.Disconnect();
        if (Idle(client.State())) client.ConnectToRegion(region());
        return;
    }
    if (Idle(client.State())) client.ConnectUsingSettings();
}

void NetworkLobby::Connect(const std::string& code) {
    auto& client = Client();
    Identify(client);
    GuiManager::ShowConnecting(10.0f);
    if (inDifferentRegion(code)) {
        client.Disconnect();
        client.ConnectToRegion(code);
        return;
    }
    if (client.State() == ClientState::ConnectingToMasterServer || client.State() == ClientState::ConnectedToNameServer) {
        client.Disconnect();
        return;
    }
    client.ConnectToRegion(code);
}

// Gives the place in the list FindBestRegion sorted by ping, so 0 is the lowest ping and place 7
// is capped to 4. A code not in the list also gives 0.
int NetworkLobby::GetSignalStrength(const std::string& code) {
    const std::string wanted = Lower(code);
    for (std::size_t i = 0; i < regions_without_none.size(); ++i)
        if (Lower(regions_without_none[i].code) == wanted) return static_cast<int>(std::min<std::size_t>(i, 4));
    return 0;
}

void NetworkLobby::CancelRegionSearch() {
    Debug::LogError("===================== FindBestRegion is Canceled");
    // Must be cleared before the restart, because FindBestRegion quits when it finds the flag set.
    // Each restart counts towards its retry limit.
    FindingBestRegion = false;
    StartRoutine("FindBestRegion");
}

// Runs in stages that findingState names: wait for the inbox, go to the name server, fetch the
// regions, ping them all, then store the fastest. If the client falls idle after asking for the
// name server, CancelRegionSearch starts a new run in place of this one.
engine::Routine NetworkLobby::FindBestRegion() {
    const std::string stored = engine::PlayerPrefs::GetString("BestRegion", "");
    // Gives region() the last result to use while the search runs.
    if (!stored.empty()) bestRegion = stored;
    findingState = "start";
    // From a count of 0, fifteen starts go through; the sixteenth gives up and resets the count.
    if (++bestRegionRetries >= 16) {
        bestRegionRetries = 0;
        FindingBestRegion = false;
        co_return;
    }
    findingState = "check connection";
    if (!NetworkChecker::CheckInternetConnection()) {
        FindingBestRegion = false;
        co_return;
    }
    findingState = "check connection done";
    // A second start ends here while a search is running, though it has already been counted
    // above.
    if (FindingBestRegion) co_return;
    FindingBestRegion = true;
    findingState = "wait till become actually online";
    while (!inboxAlive && !InboxManager::instance()) co_await engine::WaitForSeconds(1.0f);
    findingState = "wait till become alive";
    auto alive = [] {
        if (inboxAlive) return inboxAlive();
        InboxManager* inbox = InboxManager::instance();
        return inbox && inbox->IsAlive();
    };
    while (!alive()) {
        Debug::Log("FindBestRegion Wait till alive");
        co_await engine::WaitForSeconds(1.0f);
    }
    co_await engine::WaitForSeconds(1.0f);
    auto& client = Client();
    findingState = "wait till not PeerCreated";
    while (!Idle(client.State())) {
        const ClientState s = client.State();
        if (s == ClientState::ConnectingToNameServer || s == ClientState::ConnectedToNameServer ||
            s == ClientState::JoinedLobby) {
            FindingBestRegion = false;
            break;
        }
        co_await engine::WaitForSeconds(2.0f);
    }
    findingState = "do connection";
    // The region list comes from the name server, so any other connection is dropped first.
    client.Disconnect();
    Identify(client);
    findingState = "connect to name server";
    const bool asked = client.ConnectToNameServer();
    findingState = std::string("after connect name server wait till connection ") + (asked ? "True" : "False");
    while (client.State() != ClientState::ConnectedToNameServer) {
        if (Idle(client.State())) {
            CancelRegionSearch();
            co_return;
        }
        co_await engine::NextFrame();
    }
    findingState = "wait till avaliable region ready";
    while (client.Regions().empty()) {
        if (Idle(client.State())) {
            CancelRegionSearch();
            co_return;
        }
        co_await engine::NextFrame();
    }
    findingState = "getting avaliable regions";
    if (regionPings) client.SetPingSource(regionPings);
    client.StartRegionPings();
    findingState = "ping processing";
    for (;;) {
        const auto& measured = client.Regions();
        // all_of is true for an empty list, so the emptiness test keeps the loop waiting and makes
        // regions.front() valid later.
        if (!measured.empty() && std::all_of(measured.begin(), measured.end(),
                                             [](const platform::RegionInfo& r) { return r.ping.done; }))
            break;
        if (Idle(client.State())) {
            CancelRegionSearch();
            co_return;
        }
        co_await engine::WaitForSeconds(0.1f);
    }
    regions.clear();
    for (const auto& r : client.Regions()) regions.push_back({r.code, r.ping.roundTrip});
    // Equal pings keep the service's order: with 40, 25 and 40 the second comes first and the
    // first stays ahead of the third.
    std::stable_sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.ping < b.ping; });
    regions_without_none.clear();
    for (const auto& r : regions)
        if (r.code != "none") regions_without_none.push_back(r);
    bestRegion = regions.front().code;
    engine::PlayerPrefs::SetString("BestRegion", bestRegion);
    // Leaves the client alone if it has moved on from the name server or guiState is set.
    if (client.State() == ClientState::ConnectedToNameServer && guiState.empty()) client.Disconnect();
    findingState = "got best region " + bestRegion;
    findingState = "done";
    FindingBestRegion = false;
}
