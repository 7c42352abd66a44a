/*
 * Drives the room service from both ends of its protocol: real RoomClient objects, over a hub or
 * TCP, and a raw socket peer that can send arbitrary bytes. Clients act on Service calls, and a
 * RoomRecorder attached to one turns its callbacks into text lines that tests search. WirePeer
 * instead shares one non-blocking socket between sending and polling; replies reach its received
 * list only when Poll runs, which SendBytes also does while the socket is full.
 */
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"   // Asio's fences in a thread-sanitizer build
#endif
#include "support/RoomTestKit.h"

#include <algorithm>
#include <array>
#include <utility>
#include <boost/asio.hpp>

#include "platform/RoomHub.h"
#include "platform/RoomLink.h"

bool RoomRecorder::Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

// rfind with position 0 matches only at the start of a line. Count("master") therefore takes in
// both the plain "master" line and the "master ... by ..." lines of a master switch.
int RoomRecorder::Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

void RoomRecorder::OnRoomListUpdate(const std::vector<platform::RoomListing>& changes) {
    for (const auto& l : changes) events.push_back("listing " + l.name + (l.removedFromList ? " removed" : ""));
}

void RoomRecorder::OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange& c) {
    // One line per changed key, so an update of two keys adds two events. Keys must hold strings,
    // or std::get throws; index 0 of the value's variant is written as " null".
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

// The lobby key list is fixed and does not depend on which keys props holds.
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
    // All clients so far are serviced after each connect and again after each create or join, so
    // earlier members also process the newcomer's arrival. The room must exist before the second
    // client joins it. No result is checked here.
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

// The socket is built on io, so io must stay declared before it: members are destroyed in reverse
// order.
struct WirePeer::Impl {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket{io};
    platform::RoomFrameReader reader;
};

platform::RoomClient& AddTcpClient(std::vector<std::unique_ptr<platform::RoomClient>>& clients,
                                   std::vector<std::unique_ptr<RoomRecorder>>& recorders, int port,
                                   platform::RoomClient::ClockFn clock, const std::string& nick) {
    clients.push_back(std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", port), std::move(clock)));
    recorders.push_back(std::make_unique<RoomRecorder>());
    // The reference is to the heap object, not the vector slot, so it stays valid when the list
    // grows.
    auto& c = *clients.back();
    c.appId = "app";
    c.appVersion = "23.0";
    c.SetNickname(nick);
    // Attached before connecting so that no connection callback is missed. Service is left to the
    // caller.
    recorders.back()->AttachTo(c);
    c.ConnectToRegion("eu");
    return c;
}

WirePeer::WirePeer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it. The error_code overload
// keeps close from throwing in a destructor.
WirePeer::~WirePeer() {
    boost::system::error_code ignored;
    impl_->socket.close(ignored);
}

bool WirePeer::Connect(int port) {
    boost::system::error_code ec;
    impl_->socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    if (ec) return false;
    impl_->socket.set_option(boost::asio::ip::tcp::no_delay(true), ec);
    // Set only after the connect, which therefore blocks until it succeeds or fails; later reads
    // and writes return at once.
    impl_->socket.non_blocking(true, ec);
    return !ec;
}

void WirePeer::Send(const platform::RoomMessage& message) { SendBytes(platform::EncodeRoomFrame(message)); }

void WirePeer::SendBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && !closed_) {
        boost::system::error_code ec;
        // write_some may take only part: if 60 of 100 bytes go out, the next turn starts at offset
        // 60. When the socket would block it adds 0, and the same bytes are tried again.
        sent += impl_->socket.write_some(boost::asio::buffer(bytes.data() + sent, bytes.size() - sent), ec);
        if (ec == boost::asio::error::would_block || ec == boost::asio::error::try_again) {
            Poll();   // a full buffer: what came back is taken while the service reads on
            continue;
        }
        if (ec) closed_ = true;
    }
}

bool WirePeer::Poll() {
    std::array<std::uint8_t, 65536> buffer{};
    while (!closed_ && impl_->socket.is_open()) {
        boost::system::error_code ec;
        const std::size_t n = impl_->socket.read_some(boost::asio::buffer(buffer), ec);
        if (ec == boost::asio::error::would_block || ec == boost::asio::error::try_again) break;
        // Any other error, end of stream included, marks the peer closed for good.
        if (ec) {
            closed_ = true;
            break;
        }
        impl_->reader.Feed(buffer.data(), n);
    }
    // Decoding runs even after a close, so messages that arrived just before it are still kept.
    platform::RoomMessage m;
    while (impl_->reader.Next(m) == platform::RoomFrameReader::Result::Message) received.push_back(m);
    return !closed_;
}

// Returns copies, and only of what earlier Poll calls decoded; it does not read the socket itself.
std::vector<platform::RoomMessage> WirePeer::Of(platform::RoomOp op) const {
    std::vector<platform::RoomMessage> out;
    for (const auto& m : received)
        if (m.op == op) out.push_back(m);
    return out;
}

void WirePeer::HelloAndJoin(const std::string& room, const std::string& nick) {
    using platform::RoomOp;
    // Both frames go out back to back without waiting for an answer to the Hello; the caller polls
    // for the replies.
    Send({RoomOp::Hello, {std::string("app"), std::string("23.0"), nick, std::string("eu")}});
    Send({RoomOp::JoinRoom, {room, PropertyTable{}}});
}
