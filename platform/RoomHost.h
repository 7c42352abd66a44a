#pragma once
// The room service itself, without a transport: connections by number, messages in and out.
// Lobby listings, rooms with properties, players, master, calls (buffered ones kept for
// joiners), streams routed by view owner and interest group. The sender of everything is
// the connection's own actor number. Not thread-safe: one thread drives it.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/RoomTypes.h"
#include "platform/RoomWire.h"

namespace platform {

enum class CallTarget : std::int32_t { All = 0, Others = 1, AllBuffered = 2, OthersBuffered = 3, Player = 4, Master = 5 };

// Failure codes of Failed messages.
enum class RoomError : std::int32_t {
    None = 0,
    NotConnected = 1,
    RoomExists = 2,
    NoSuchRoom = 3,
    RoomFull = 4,
    RoomClosed = 5,
    NoMatch = 6,
    NotInRoom = 7,
    AlreadyInRoom = 8,
    Authentication = 9,
    BadRequest = 10,
    WrongPassword = 11,   // a join whose password is not the room's
    TooManyRooms = 12,
};

struct RoomHostOptions {
    std::vector<std::string> regions{"eu", "us", "asia"};
    std::string requiredAppId;          // "" accepts any application id
    std::uint32_t clockStartMs = 0;     // the service clock at start (it wraps at 32 bits)
    std::uint32_t randomSeed = 1;
    std::size_t maxRooms = 0;           // rooms the service holds at most; 0 for no limit
};

class RoomHost {
public:
    using SendFn = std::function<void(int connection, const RoomMessage& message)>;
    using CloseFn = std::function<void(int connection)>;
    using ClockFn = std::function<double()>;   // seconds, monotonic

    RoomHost(RoomHostOptions options, SendFn send, CloseFn close, ClockFn clock);

    void Opened(int connection);
    void Handle(int connection, const RoomMessage& message);
    // The connection is gone (closed by either side): the player leaves its room.
    void Closed(int connection);

    std::int32_t NowMs() const;
    std::size_t RoomCount() const { return rooms_.size(); }
    std::size_t ConnectionCount() const { return peers_.size(); }

    // A visible room as lists outside the service show it: its listing (the password masked),
    // application, version, the master's region and nickname.
    struct VisibleRoom {
        RoomListing listing;
        std::string app, version, region, masterNick;
    };
    std::vector<VisibleRoom> Rooms() const;

private:
    struct Peer {
        bool welcomed = false;
        std::string app, version, nick, region;
        bool inLobby = false;
        std::string room;
        std::int32_t actor = 0;
        std::set<std::uint8_t> unreceived;    // interest groups not received
    };
    struct Player {
        int connection = 0;
        std::int32_t actor = 0;
        std::string nick;
        PropertyTable props;
    };
    struct Kept {   // a buffered call or a networked creation, replayed to joiners
        std::int32_t sender = 0;
        std::int32_t view = 0;
        std::uint8_t group = 0;
        bool creation = false;
        RoomMessage message;
    };
    struct Room {
        std::string name, app, version;
        std::int32_t capacity = 0;
        bool open = true, visible = true;
        PropertyTable props;
        std::vector<std::string> lobbyKeys;
        std::vector<Player> players;
        std::int32_t master = 0;
        std::int32_t nextActor = 1;
        std::uint64_t order = 0;
        std::vector<Kept> kept;
        std::map<std::int32_t, std::int32_t> owners;   // views taken over
        // Ownership options other than fixed, as each view's owner declared them.
        std::map<std::int32_t, std::uint8_t> ownership;
    };

    void Send(int connection, RoomOp op, RoomArray fields);
    void Fail(int connection, RoomOp op, RoomError code, const std::string& why);
    void Drop(int connection, const std::string& cause);

    void OnHello(int c, Peer& peer, const RoomMessage& m);
    void OnCreate(int c, Peer& peer, const RoomMessage& m);
    void OnJoin(int c, Peer& peer, const std::string& name, const PropertyTable& playerProps, RoomOp op,
                const std::string& password);
    void OnJoinRandom(int c, Peer& peer, const RoomMessage& m);
    void OnSetProperties(int c, Peer& peer, const RoomMessage& m);
    void OnCall(int c, Peer& peer, const RoomMessage& m);
    void OnStream(int c, Peer& peer, const RoomMessage& m);
    void OnInRoom(int c, Peer& peer, const RoomMessage& m);
    void OnSetOwner(int c, Peer& peer, Room& room, const RoomMessage& m);
    void OnCreate(int c, Peer& peer, Room& room, const RoomMessage& m);
    void OnDestroy(int c, Peer& peer, Room& room, const RoomMessage& m);
    // Logged and answered with a failure: a request the service does not allow this sender.
    void Refuse(int c, const Peer& peer, RoomOp op, const std::string& why);
    void Leave(int c, Peer& peer);

    Room* RoomOf(const Peer& peer);
    Player* FindPlayer(Room& room, std::int32_t actor);
    bool Matches(const Peer& peer, const Room& room) const;
    bool Full(const Room& room) const;
    void Enter(int c, Peer& peer, Room& room, const PropertyTable& playerProps, bool created);
    std::int32_t OwnerOf(const Room& room, std::int32_t view) const;
    bool Receives(int connection, std::uint8_t group) const;
    void ToRoom(const Room& room, RoomOp op, const RoomArray& fields, std::int32_t except = 0, int group = -1);
    void MessageToRoom(const Room& room, const RoomMessage& message, std::int32_t except, int group);

    RoomArray Listing(const Room& room, bool removed) const;
    static std::string PasswordOf(const Room& room);
    static PropertyTable VisibleProperties(const Room& room);
    void ListingChanged(const Room& room, bool removed);
    void SendLobby(int connection);

    static PropertyTable TextKeysOnly(const PropertyTable& table);
    // The same into out (emptied first, its storage kept).
    static void TextKeysInto(const PropertyTable& table, PropertyTable& out);

    RoomHostOptions options_;
    SendFn send_;
    CloseFn close_;
    ClockFn clock_;
    double startSeconds_ = 0;
    std::map<int, Peer> peers_;
    std::map<std::string, Room> rooms_;
    std::uint64_t nextOrder_ = 1;
    std::mt19937 random_;
    // The stream passed on and the pong, each built over its last storage.
    RoomMessage streamIn_;
    RoomMessage pong_;
    // The property change passed on, built over its last storage (a fresh one while in use).
    RoomMessage propsChanged_;
    bool propsChangedBusy_ = false;
};

} // namespace platform
