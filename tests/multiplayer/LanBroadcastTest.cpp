// The local-network room broadcast of the online controller, against a plain UDP socket of
// the test on 127.0.0.1, with the game's room client in rooms of an in-process hub.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DialogTemplates.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "support/SceneFlowFixture.h"

namespace {

// A plain non-blocking UDP socket on 127.0.0.1.
class Peer {
public:
    Peer() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Peer() { ::close(fd_); }
    int port() const { return port_; }
    void Send(const std::string& text, int port) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        ::sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    std::vector<std::string> ReceiveAll() const {
        std::vector<std::string> got;
        char buffer[8192];
        for (;;) {
            const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n < 0) break;
            got.emplace_back(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

std::string Announcement(const std::string& name, int players = 1) {
    LanRoom room;
    room.Name = name;
    room.GameIsPlaying = true;
    room.PlayersCount = players;
    room.MaxPlayers = 4;
    room.Version = 1.0;
    return LanRoomText::Write(room);
}

class LanBroadcastTest : public SceneFlowFixture {
protected:
    Peer peer;
    NetworkLobby* lobby = nullptr;

    void SetUp() override {
        SceneFlowFixture::SetUp();
        engine::WallClock::SetTimeSource([this] {
            return engine::DateTime::EpochTicks + 1'600'000'000'000LL * engine::DateTime::TicksPerMillisecond +
                   static_cast<std::int64_t>(clock->Now() * engine::DateTime::TicksPerSecond);
        });
        NetworkLobby::ResetForTests();
        NetworkLobby::startDuties = false;
        NetworkLobby::UseWebRooms = false;
        NetworkLobby::version = 1.0;
        // In a garage, where leaving a room loads nothing.
        engine::SceneRegistry::Add("MainmenuTest", [] { content::BuildSceneGuiManager(); });
        LoadNow("MainmenuTest");
    }
    void TearDown() override {
        NetworkLobby::ResetForTests();
        engine::WallClock::ResetTimeSource();
        NetworkLobby::version = -1;
        SceneFlowFixture::TearDown();
    }
    // The controller after its first frame, with the broadcast started as at its start.
    void StartLobby(bool disabled = false) {
        auto* go = engine::GameObject::Create("NetworkLobby");
        lobby = go->AddComponent<NetworkLobby>();
        lobby->DisableLanRooms = disabled;
        RunFrames(1);
        lobby->StartBroadcastRoomName();
    }
    // The game's client in a new room; the controller builds MyRoom on joining.
    platform::RoomClient& JoinOwnRoom(const std::string& name, platform::RoomOptions options = {}) {
        platform::RoomClient& client = ConnectGameClient();
        if (options.maxPlayers == 0) options.maxPlayers = 4;
        client.CreateRoom(name, options);
        StepRoom();
        EXPECT_TRUE(client.InRoom());
        return client;
    }
    void Host(const std::vector<std::string>& ipv4) {
        engine::UdpSocket::SetHostProvider([ipv4] { return engine::UdpSocket::HostAddresses{"box", ipv4}; });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& r : lobby->LanRooms) names.push_back(r.Name);
        return names;
    }
};

} // namespace

TEST_F(LanBroadcastTest, TheTargetKeepsThreeNumbersOfTheOwnAddressAndTheSocketItsLoopbackTarget) {
    NetworkLobby::LanTargetPort = peer.port();
    for (const auto& pair : std::vector<std::pair<std::string, std::string>>{
             {"192.168.1.23", "192.168.1.255"}, {"10.1.2.3", "10.1.2.255"}}) {
        const std::string ip = pair.first;
        Host({ip, "172.16.0.9"});
        if (!lobby) {
            StartLobby();
            JoinOwnRoom("mine");
        }
        lobby->StartBroadcastRoomName();
        RunSeconds(1.1);
        EXPECT_EQ(lobby->lanTarget, pair.second);
        EXPECT_TRUE(log.Has("localIp: " + ip));
        EXPECT_TRUE(log.Has("Host name: box"));
        const auto got = peer.ReceiveAll();
        ASSERT_EQ(got.size(), 1u) << ip;
        auto room = LanRoomText::Read(got[0]);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->Name, "mine");
    }
    EXPECT_EQ(log.CountContaining("refused"), 0);
}

TEST_F(LanBroadcastTest, WithoutAUsableAddressOrPortNothingIsBoundAndTheRestWorks) {
    struct Case {
        std::vector<std::string> ipv4;
        const char* logged;
    };
    for (const Case& c : {Case{{}, "localIp: "}, Case{{"not.an.address"}, "localIp: not.an.address"},
                          Case{{"1.2.3"}, "localIp: 1.2.3"}}) {
        log.Clear();
        Host(c.ipv4);
        StartLobby();
        EXPECT_TRUE(log.Has(c.logged)) << c.logged;
        EXPECT_FALSE(lobby->LanSocketOpen());
        engine::DestroyImmediate(lobby->gameObject());
    }
    // A taken port: its error is logged, the socket closed and forgotten.
    Host({"127.0.0.1"});
    NetworkLobby::LanBindPort = peer.port();
    log.Clear();
    StartLobby();
    EXPECT_FALSE(lobby->LanSocketOpen());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    // Expiry and the rest of the controller go on.
    LanRoom old;
    old.Name = "old";
    lobby->LanRooms.push_back(old);
    RunFrames(2);
    EXPECT_TRUE(lobby->LanRooms.empty());
}

TEST_F(LanBroadcastTest, DisabledNothingIsBoundSentOrHeard) {
    NetworkLobby::LanTargetPort = peer.port();
    StartLobby(true);
    JoinOwnRoom("mine");
    lobby->StartBroadcastRoomName();
    EXPECT_TRUE(lobby->MyRoom);
    EXPECT_FALSE(lobby->LanSocketOpen());
    EXPECT_FALSE(log.HasPrefix("localIp: "));
    RunSeconds(3);
    EXPECT_TRUE(peer.ReceiveAll().empty());
    EXPECT_TRUE(lobby->LanRooms.empty());
    EXPECT_EQ(lobby->broadcastStarts, 0);
}

TEST_F(LanBroadcastTest, TheOwnRoomIsAnnouncedOnceASecondWhileInItAndNeverAdded) {
    // The target port is the socket's own, so every announcement comes back to it.
    StartLobby();
    auto& client = JoinOwnRoom("mine");
    lobby->StartBroadcastRoomName();
    ASSERT_GT(lobby->LanSocketPort(), 0);
    ASSERT_TRUE(lobby->MyRoom);
    RunSeconds(3.5);
    EXPECT_TRUE(lobby->LanRooms.empty());

    // Now to the peer: five in 5.5 s, none after leaving.
    NetworkLobby::LanTargetPort = peer.port();
    lobby->StartBroadcastRoomName();
    RunSeconds(5.5);
    const auto got = peer.ReceiveAll();
    ASSERT_EQ(got.size(), 5u);
    auto room = LanRoomText::Read(got.back());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Name, "mine");
    EXPECT_EQ(room->PlayersCount, 1);
    EXPECT_EQ(room->Version, 1.0);
    EXPECT_NE(got.back().find("\"Version\":1.0"), std::string::npos);
    client.LeaveRoom();
    StepRoom();
    RunSeconds(3);
    EXPECT_TRUE(peer.ReceiveAll().empty());
    EXPECT_FALSE(lobby->MyRoom);
    EXPECT_FALSE(lobby->LanSocketOpen());
}

TEST_F(LanBroadcastTest, ARoomBehindAPasswordIsNeverAnnounced) {
    NetworkLobby::LanTargetPort = peer.port();
    StartLobby();
    platform::RoomOptions options;
    options.customRoomProperties.Set(std::string("room_password"), std::string("1234"));
    auto& client = JoinOwnRoom("secret", options);
    lobby->StartBroadcastRoomName();
    ASSERT_TRUE(lobby->MyRoom);
    RunSeconds(3.5);
    EXPECT_TRUE(peer.ReceiveAll().empty());
    // Cleared, it is announced again.
    client.SetRoomProperties({{std::string("room_password"), std::string("")}});
    StepRoom();
    RunSeconds(1.1);
    EXPECT_FALSE(peer.ReceiveAll().empty());
}

TEST_F(LanBroadcastTest, HeardRoomsAreKeptByNameAndAgeOut) {
    StartLobby();
    const int port = lobby->LanSocketPort();
    peer.Send(Announcement("a", 1), port);
    peer.Send("garbage", port);
    peer.Send(std::string(5000, '{'), port);
    RunSeconds(1.1);
    ASSERT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_TRUE(log.Has("Room has been added: a"));
    RunSeconds(3);
    peer.Send(Announcement("a", 3), port);
    RunSeconds(1.1);
    ASSERT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(lobby->LanRooms[0].PlayersCount, 3);
    EXPECT_EQ(log.CountExact("Room has been added: a"), 1u);

    // A restart of the broadcast keeps the list.
    lobby->StopBroadcastRoomName();
    lobby->StartBroadcastRoomName();
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    RunFrames(1);
    for (const char* name : {"b", "c", "d"}) peer.Send(Announcement(name), lobby->LanSocketPort());
    RunSeconds(1.1);
    ASSERT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // "a" was heard last ~1.1 s ago; silent 6 s it goes, then the other three, one a frame.
    RunSeconds(4.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(log.Has("Room deleted by timeout: a"));
    RunSeconds(0.7);
    EXPECT_EQ(lobby->LanRooms.size(), 3u);
    while (lobby->LanRooms.size() == 3) RunFrames(1);
    EXPECT_EQ(lobby->LanRooms.size(), 2u);
    RunFrames(1);
    EXPECT_EQ(lobby->LanRooms.size(), 1u);
    RunFrames(1);
    EXPECT_TRUE(lobby->LanRooms.empty());
}

TEST_F(LanBroadcastTest, AFloodOfNamesKeepsSixtyFourRoomsAndLetsFramesGoOn) {
    StartLobby();
    const int port = lobby->LanSocketPort();
    for (int i = 0; i < 1000; ++i) peer.Send(Announcement("flood" + std::to_string(i)), port);
    const int before = engine::Time::frameCount();
    int frames = 0;
    while (lobby->LanRooms.empty() && frames < 200) {
        RunFrames(1);
        ++frames;
    }
    // The first reading frame takes 64 datagrams and yields with more waiting.
    EXPECT_EQ(lobby->LanRooms.size(), 64u);
    EXPECT_TRUE(lobby->LanDatagramWaiting());
    RunSeconds(2);
    EXPECT_EQ(lobby->LanRooms.size(), 64u);
    EXPECT_FALSE(lobby->LanDatagramWaiting());
    EXPECT_GT(engine::Time::frameCount(), before + frames);
    EXPECT_EQ(lobby->LanRooms.front().Name, "flood0");
    // A known name is still refreshed, a new one still dropped.
    peer.Send(Announcement("flood0", 4), port);
    peer.Send(Announcement("late"), port);
    RunSeconds(1.1);
    EXPECT_EQ(lobby->LanRooms.front().PlayersCount, 4);
    EXPECT_EQ(lobby->LanRooms.size(), 64u);
}
