// Connection and room creation: what the quick-match entries need of them.
#include <cmath>
#include <limits>
#include <random>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"

namespace {

std::int32_t Bucket(float rank, float range) {
    const float v = rank / range;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// 8 hex digits, a hyphen, 4, a hyphen and 2: the first 16 characters of a GUID's text.
std::string RoomName() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string name;
    for (int i = 0; i < 14; ++i) {
        if (i == 8 || i == 12) name += '-';
        name += hex[random() % 16];
    }
    return name;
}

float OwnRank() {
    const GameData* data = GameData::Current();
    return static_cast<float>(data ? data->rank : 0);
}

} // namespace

void NetworkLobby::Connect() {
    auto& client = GameRoomService::Client();
    // Connected, or a connection on its way: nothing to start.
    if (client.IsConnected() || client.State() == platform::ClientState::ConnectingToNameServer ||
        client.State() == platform::ClientState::ConnectingToMasterServer)
        return;
    client.appId = ConfigFile::PhotonAppId;
    client.appVersion = ConfigFile::underDebugging ? "24.0" : "23.0";
    std::string region = engine::PlayerPrefs::GetString("BestRegion", "");
    if (region.empty() || region == "none") region = "eu";
    client.ConnectToRegion(region);
}

bool NetworkLobby::RequireConnection() {
    using platform::ClientState;
    switch (GameRoomService::Client().State()) {
    case ClientState::PeerCreated:
    case ClientState::ConnectingToNameServer:
    case ClientState::ConnectedToNameServer:
        return true;
    default:
        return false;
    }
}

engine::Routine NetworkLobby::Create_Room(std::string track) {
    auto& client = GameRoomService::Client();
    if (client.InRoom()) client.LeaveRoom(true);
    while (FindingBestRegion) co_await engine::NextFrame();
    Connect();
    while (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    if (!client.InLobby()) client.JoinLobby();
    while (!client.InLobby()) co_await engine::WaitForSeconds(0.2f);
    GuiManager::DestroyLastProgress();
    track_name_to_load = track;
    CreateRoomWithProperties();
}

void NetworkLobby::CreateRoomWithProperties() {
    if (version == -1) {
        GuiManager::ShowDriftClubIsNotAvailableInOffline();
        return;
    }
    if (track_name_to_load.empty()) {
        Debug::LogError("Track name is not assigned");
        return;
    }
    auto& client = GameRoomService::Client();
    const int ping = client.RoundTripTime();
    const std::int32_t pingClass = ping > 99 ? 1 : 0;
    const std::int32_t maxPlayers = mode == 0 ? 2 : mode == 1 ? 4 : 6;
    const float rank = OwnRank();

    platform::RoomOptions options;
    PropertyTable& p = options.customRoomProperties;
    p.Set(std::string("gameTrack"), track_name_to_load);
    p.Set(std::string("gameMode"), std::string(mode == 3 ? "captureTheField" : "multiplayer"));
    p.Set(std::string("Full"), false);
    p.Set(std::string("PlayersCount"), std::int32_t{1});
    p.Set(std::string("pingClass"), pingClass);
    p.Set(std::string("gameIsPlaying"), false);
    p.Set(std::string("sessionIsBlocked"), false);
    p.Set(std::string("version"), version);
    p.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    p.Set(std::string("MaxPlayers"), maxPlayers);
    p.Set(std::string("rank1"), Bucket(rank, Range1));
    p.Set(std::string("rank2"), Bucket(rank, Range2));
    p.Set(std::string("rank3"), Bucket(rank, Range3));
    p.Set(std::string("RedTeamName"), RedTeamName);
    p.Set(std::string("BlueTeamName"), BlueTeamName);
    p.Set(std::string("room_password"), password);
    // Read back by the quick-match entries' random joins.
    p.Set(std::string("RoomType"), PlayerPrefsWrapper::GetString("RoomType", ""));
    password.clear();
    options.maxPlayers = maxPlayers + 2;
    options.customRoomPropertiesForLobby = {
        "playerName", "gameTrack", "Ping", "pingClass", "gameIsPlaying", "sessionTime", "sessionIsBlocked",
        "version", "photonVersion", "Country", "platform", "bundle", "rank1", "rank2", "rank3", "RoomType",
        "Full", "PlayersCount", "MaxPlayers", "room_password", "room_cycle_maps", "gameMode", "RedTeamName",
        "BlueTeamName", "RedPlayersCount", "BluePlayersCount", "withAI"};

    PropertyTable& local = client.LocalPlayer().customProperties;
    local.Set(std::string("ID"), ConfigFile::UserId());
    local.Set(std::string("rank"), rank);
    local.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    client.CreateRoom(RoomName(), options);
}
