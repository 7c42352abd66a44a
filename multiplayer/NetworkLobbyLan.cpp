// Local-network rooms: the datagram of one room, the broadcast that announces the own room
// and hears the others, and their expiry.
#include <nlohmann/json.hpp>

// Must come before pcre2.h: it maps the plain pcre2_ names to the library's 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <limits>

#include "core/Debug.h"
#include "core/TextUtf8.h"
#include "engine/WallClock.h"
#include "engine/net/UdpSocket.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"

namespace {

using ordered_json = nlohmann::ordered_json;

constexpr const char* kUnsetDate = "0001-01-01T00:00:00";
constexpr const char* kBroadcastRoutine = "BroadcastRoomName";

std::optional<LanRoom> Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

// Counts are JSON integers that fit 32 bits; a fraction or a wider number is another kind.
bool ReadCount(const ordered_json& value, std::int32_t& out) {
    // The unsigned case goes first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64 would become -1 and pass the range test below. Here
    // 3000000000 is refused because it exceeds 2147483647, and out is left untouched.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    return false;
}

// The first three numbers of a dotted IPv4 text, or false when it does not match.
bool SplitAddress(const std::string& ip, std::string& a, std::string& b, std::string& c) {
    static const char* kPattern = "^(?<a>\\d+).(?<b>\\d+).(?<c>\\d+).(?<d>\\d+)$";
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED, 0, &error,
                                     &offset, nullptr);
    if (!code) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(ip.data()), ip.size(), 0, 0, match, nullptr);
    bool ok = false;
    if (rc > 0) {
        auto group = [&](const char* name, std::string& out) {
            PCRE2_SIZE length = 0;
            if (pcre2_substring_length_byname(match, reinterpret_cast<PCRE2_SPTR>(name), &length) != 0) return false;
            PCRE2_SIZE size = length + 1;
            std::string buffer(size, '\0');
            if (pcre2_substring_copy_byname(match, reinterpret_cast<PCRE2_SPTR>(name),
                                            reinterpret_cast<PCRE2_UCHAR*>(buffer.data()), &size) != 0)
                return false;
            out = buffer.substr(0, size);
            return true;
        };
        ok = group("a", a) && group("b", b) && group("c", c);
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return ok;
}

// A missing room_password property counts as an empty one, meaning no password.
bool CurrentRoomHasPassword(const platform::RoomClient& client) {
    return !PropertyOr<std::string>(client.RoomProperties(), "room_password", "").empty();
}

} // namespace

// LastUpdate is left out, so a room heard again with nothing else changed still compares equal.
bool LanRoom::SameFields(const LanRoom& o) const {
    return Name == o.Name && SessionIsBlocked == o.SessionIsBlocked && GameIsPlaying == o.GameIsPlaying &&
           PlayersCount == o.PlayersCount && MaxPlayers == o.MaxPlayers && Version == o.Version &&
           RoomType == o.RoomType;
}

namespace LanRoomText {

std::string Write(const LanRoom& room) {
    ordered_json j;
    j["LastUpdate"] = kUnsetDate;
    j["Name"] = room.Name;
    j["SessionIsBlocked"] = room.SessionIsBlocked;
    j["GameIsPlaying"] = room.GameIsPlaying;
    j["PlayersCount"] = room.PlayersCount;
    j["MaxPlayers"] = room.MaxPlayers;
    j["Version"] = room.Version;   // a double: always written with its fraction
    if (room.RoomType)
        j["RoomType"] = *room.RoomType;
    else
        j["RoomType"] = nullptr;
    // An indent of -1 gives one compact line. The replace handler turns invalid UTF-8 into U+FFFD,
    // where the default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool NameAcceptable(std::string_view name) {
    if (name.empty() || name.size() > kNameLimit) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Without the unsigned cast, where char is signed, a lead byte such as 0xC3 would be -61
        // and fall under the 0x20 test, refusing accented names.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // C1 controls, U+0080 to U+009F
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F) return false;
    }
    return TextUtf8::Sanitize(name) == name;
}

// Checks the size, then the JSON shape, then the kind of each known key, and last the name, giving
// nullopt at the first failure with the reason in why when it is not null. Unknown keys are
// ignored, and a missing key leaves LanRoom's default.
std::optional<LanRoom> Read(std::string_view text, std::string* why) {
    if (text.size() > kDatagramLimit) return Fail(why, "longer than the datagram limit");
    // The false argument turns parse exceptions off; bad text yields a discarded value, tested
    // next.
    const ordered_json j = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(why, "not a JSON object");
    LanRoom room;
    for (const auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "LastUpdate") {
            // any value: the receiver sets the time it heard the room
        } else if (key == "Name") {
            ok = value.is_string();
            if (ok) room.Name = value.get<std::string>();
        } else if (key == "SessionIsBlocked") {
            ok = value.is_boolean();
            if (ok) room.SessionIsBlocked = value.get<bool>();
        } else if (key == "GameIsPlaying") {
            ok = value.is_boolean();
            if (ok) room.GameIsPlaying = value.get<bool>();
        } else if (key == "PlayersCount") {
            ok = ReadCount(value, room.PlayersCount);
        } else if (key == "MaxPlayers") {
            ok = ReadCount(value, room.MaxPlayers);
        } else if (key == "Version") {
            // An integer is accepted too, so 3 reads as 3.0.
            ok = value.is_number();
            if (ok) room.Version = value.get<double>();
        } else if (key == "RoomType") {
            ok = value.is_string() || value.is_null();
            if (value.is_string()) room.RoomType = value.get<std::string>();
            else room.RoomType.reset();
        }
        if (!ok) return Fail(why, "\"" + key + "\" of the wrong kind");
    }
    if (!NameAcceptable(room.Name)) return Fail(why, "unacceptable room name");
    return room;
}

} // namespace LanRoomText

void NetworkLobby::OnFrame() {
    ExpireLanRooms();
    ReportLostMatch();
}

// Gives the first IPv4 address of the host, or an empty text, which SplitAddress refuses so that
// no broadcast starts.
std::string NetworkLobby::LocalIPAddress() {
    const auto host = engine::UdpSocket::LocalHost();
    Debug::Log("Host name: " + host.hostName);
    return host.ipv4.empty() ? std::string() : host.ipv4.front();
}

void NetworkLobby::StartBroadcastRoomName() {
    if (DisableLanRooms) return;
    ++broadcastStarts;
    RegisterRoutine(kBroadcastRoutine, &NetworkLobby::BroadcastRoomName);
    // A running broadcast is ended and its socket closed first, so a fixed LanBindPort is free
    // when the new routine binds it. MyRoom stays, unlike in StopBroadcastRoomName.
    StopRoutine(kBroadcastRoutine);
    if (lanSocket_) lanSocket_->Close();
    lanSocket_.reset();
    StartRoutine(kBroadcastRoutine);
}

void NetworkLobby::StopBroadcastRoomName() {
    StopRoutine(kBroadcastRoutine);
    if (lanSocket_) lanSocket_->Close();
    lanSocket_.reset();
    // Without MyRoom, Announcing is false and HearRoom no longer skips a room of that name.
    MyRoom.reset();
}

bool NetworkLobby::LanSocketOpen() const { return lanSocket_ && lanSocket_->IsOpen(); }

bool NetworkLobby::LanDatagramWaiting() const { return lanSocket_ && lanSocket_->DatagramReady(); }

int NetworkLobby::LanSocketPort() const { return lanSocket_ ? lanSocket_->LocalPort() : 0; }

bool NetworkLobby::Announcing() const {
    // A room behind a password is never told to the whole network.
    return MyRoom && !CurrentRoomHasPassword(Client());
}

// Listens and announces on one socket: waiting datagrams are read first, and when none wait it
// sleeps a second and then sends the own room if Announcing allows. It runs until StopRoutine ends
// it, or returns early when the address or the socket setup fails.
engine::Routine NetworkLobby::BroadcastRoomName() {
    const std::string ip = LocalIPAddress();
    Debug::Log("localIp: " + ip);
    std::string a, b, c;
    if (!SplitAddress(ip, a, b, c)) co_return;
    lanTarget = a + "." + b + "." + c + ".255";

    auto socket = std::make_shared<engine::UdpSocket>();
    if (!socket->Open() || !socket->SetBroadcast(true) || !socket->Bind(LanBindAddress, LanBindPort)) {
        Debug::LogWarning(socket->LastError());
        socket->Close();
        co_return;
    }
    // Published only after setup succeeded; StartBroadcastRoomName and StopBroadcastRoomName close
    // the socket through this member.
    lanSocket_ = socket;
    const std::string targetAddress = LanTargetAddress.empty() ? lanTarget : LanTargetAddress;
    // Port 0 means the port this socket is bound to, which reaches peers listening on the same
    // one.
    const int targetPort = LanTargetPort == 0 ? socket->LocalPort() : LanTargetPort;

    std::string datagram;
    int readThisFrame = 0;
    for (;;) {
        if (!socket->DatagramReady()) {
            readThisFrame = 0;
            co_await engine::WaitForSeconds(1.0f);
            // Tested after the wait, since the room may have been left or given a password
            // meanwhile.
            if (Announcing() && Client().InRoom()) {
                UpdateMyRoom();
                if (!socket->SendTo(LanRoomText::Write(*MyRoom), targetAddress, targetPort))
                    Debug::LogWarning("Room broadcast not sent: " + socket->LastError());
            }
            continue;
        }
        if (readThisFrame >= kLanReadsPerFrame) {
            // A flood waits for the next frame instead of holding this one.
            readThisFrame = 0;
            co_await engine::NextFrame();
            continue;
        }
        // Counted before Receive, so a read that yields no datagram uses up the frame's allowance
        // too and the loop still yields.
        ++readThisFrame;
        if (socket->Receive(LanRoomText::kDatagramLimit, datagram) == engine::UdpSocket::ReceiveResult::Datagram)
            HearRoom(datagram);
    }
}

void NetworkLobby::HearRoom(const std::string& datagram) {
    auto room = LanRoomText::Read(datagram);
    if (!room) return;
    room->LastUpdate = engine::WallClock::UtcNow();
    if (MyRoom && MyRoom->Name == room->Name) return;   // the own announcement, back through the broadcast
    // The name is the room's identity: a second host using the same name overwrites this entry.
    auto same = std::find_if(LanRooms.begin(), LanRooms.end(), [&](const Room& r) { return r.Name == room->Name; });
    if (same != LanRooms.end()) {
        *same = *room;
        return;
    }
    // Tested after the lookup, so a full list still refreshes the rooms it holds.
    if (LanRooms.size() >= kLanRoomLimit) return;
    LanRooms.push_back(*room);
    Debug::Log("Room has been added: " + room->Name);
}

void NetworkLobby::ExpireLanRooms() {
    if (LanRooms.empty()) return;
    const std::int64_t now = engine::WallClock::UtcNow().ticks;
    const auto limit = static_cast<std::int64_t>(kLanRoomTimeout * engine::DateTime::TicksPerSecond);
    for (auto it = LanRooms.begin(); it != LanRooms.end(); ++it) {
        if (now - it->LastUpdate.ticks > limit) {
            Debug::Log("Room deleted by timeout: " + it->Name);
            // erase invalidates the iterator, so at most one room goes per call; OnFrame calls
            // again for the rest.
            LanRooms.erase(it);
            return;
        }
    }
}
