#pragma once
// The room service's frames: a 4-byte little-endian payload length, then the payload: a
// message type byte, a 2-byte field count and the fields, each a kind tag and its data.
// Readers check every length against the bytes left and the size limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/RoomValue.h"

namespace platform {

enum class RoomOp : std::uint8_t {
    // client to service
    Hello = 1,        // app id, app version, nickname
    JoinLobby,
    LeaveLobby,
    CreateRoom,       // name, capacity, open, visible, room table, lobby keys, player table
    JoinRoom,         // name, player table, password
    JoinRandom,       // expected table, expected capacity, random order, player table
    LeaveRoom,        // answered by PlayerLeft with the own actor
    SetProperties,    // actor (0: the room), table, web flags
    SetNickname,      // nickname
    Call,             // view, method, target, target actor, arguments, group
    Stream,           // view, sequence, group, items, ownership option (absent: fixed)
    SetMaster,        // actor
    CloseConnection,  // actor
    RemoveCalls,      // actor
    Ping,             // client ms
    SetOwner,         // view, actor
    SetReceiveGroups, // groups to enable, groups to disable
    Create,           // view, template, group, data
    Destroy,          // view
    // service to client
    Welcome = 64,     // service ms, regions
    Failed,           // op, code, message
    LobbyJoined,
    LobbyLeft,
    RoomList,         // listings, room count
    Joined,           // name, actor, capacity, open, visible, room table, players, master, created
    PlayerEntered,    // actor, nickname, table
    PlayerLeft,       // actor
    PropertiesChanged,// actor (0: the room), table, sender, web flags, sender is master
    MasterChanged,    // actor, sender
    CallIn,           // sender, view, method, arguments, sender is master, sender owns the view
    StreamIn,         // sender, view, sequence, items
    Pong,             // client ms, service ms
    NicknameChanged,  // actor, nickname
    OwnerChanged,     // view, actor, sender
    Closed,           // cause
    CreatedIn,        // sender, view, template, group, data
    DestroyedIn,      // sender, view, sender owns the view
    OwnerRequested,   // view, actor asking (to the owner of a view whose ownership is by request)
};

struct RoomMessage {
    RoomOp op = RoomOp::Ping;
    RoomArray fields;

    bool operator==(const RoomMessage&) const = default;

    // Typed field reads: the fallback when absent or of another kind.
    template <class T>
    T At(std::size_t i, T fallback = T{}) const {
        if (i < fields.size())
            if (const T* v = fields[i].Get<T>()) return *v;
        return fallback;
    }
    // A table field read in place: an empty table when absent or of another kind.
    const PropertyTable& TableAt(std::size_t i) const;
};

constexpr std::size_t kMaxRoomFrame = 1 << 20;    // payload bytes
constexpr int kMaxRoomValueDepth = 8;
// Entries of one table: a room's whole property table is a few dozen; a frame holding a
// larger one is refused before its entries are read.
constexpr std::size_t kMaxRoomTableEntries = 1024;

std::vector<std::uint8_t> EncodeRoomFrame(const RoomMessage& message);
void AppendRoomFrame(const RoomMessage& message, std::vector<std::uint8_t>& out);
// Decodes one payload (without the length) over out's kept storage (a reused message decodes
// without allocating); false with the reason on a bad one.
bool DecodeRoomPayload(const std::uint8_t* data, std::size_t size, RoomMessage& out, std::string& error);

// Collects bytes from a stream and cuts them into messages.
class RoomFrameReader {
public:
    enum class Result { NeedMore, Message, Bad };

    void Feed(const std::uint8_t* data, std::size_t size);
    // The next whole message; Bad (with error()) once the stream is broken, for good.
    Result Next(RoomMessage& out);
    const std::string& error() const { return error_; }
    std::size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::string error_;
};

} // namespace platform
