#pragma once
// The stand-in's messaging server: what each inbox frame of a connection does to the players,
// contacts and messages kept in the database (and the news file a person edits), and which
// frames go back to whom. Every frame is read as the game reads it; a bad one is logged and
// dropped. A frame that changes state is stored in one transaction before anything is sent;
// when the store fails nothing is sent and the state is read back from the database. Runs on
// one thread (the inbox listener's) with a connection of its own; the user search and profile
// pages read its tables.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "social/IMRecords.h"
#include "tools/devserver/InboxTables.h"

namespace devserver {

class Database;
class StateStore;

inline const std::string kInboxNewsFile = "inbox_news.json";   // {"news": [IMNews, ...]}, edited by hand

class InboxService {
public:
    using SendFn = std::function<void(int connection, const std::string& frame)>;
    using ClockFn = std::function<std::int64_t()>;   // milliseconds since 1970

    static constexpr std::size_t kKeptMessages = 5000;
    static constexpr std::size_t kHistoryMessages = 1000;
    static constexpr std::size_t kMessageBytes = 4096;

    // Without a clock the system clock.
    InboxService(StateStore& files, Database& db, SendFn send, ClockFn clock = nullptr);

    // "http://127.0.0.1:PORT/": relative news addresses are sent under it.
    void SetWebBase(std::string base) { webBase_ = std::move(base); }
    // Reads the inbox's rows (a bad one is logged and skipped).
    void Load();
    void OnText(int connection, const std::string& text);
    void OnBinary(int connection, std::size_t bytes);
    void OnClosed(int connection);
    // Sends a frame that another service made to the player's connections.
    void Notify(const std::string& user, const std::string& frame);

    // For tests.
    bool Online(const std::string& id) const;
    const std::map<std::string, InboxUser>& users() const { return users_; }

    // Ids of players and contacts: 1 to 128 bytes of UTF-8 without control characters.
    static bool ValidId(const std::string& id);

private:
    void Handle(int connection, const std::string& user, const std::string& type, const std::string& record);
    void Login(int connection, const IMLogin& login);
    void Message(const std::string& user, IMMessage message);
    void Invitation(const std::string& user, IMInvitation invitation);
    void FriendStatus(const std::string& user, const IMRequestFriendStatus& request);
    void RoomStatus(const std::string& user, const IMFriendRoomStatus& status);
    void History(int connection, const std::string& user, const IMRequestMessages& request);
    void News(int connection, const std::string& user, const IMRequestNews& request);

    void Drop(int connection, const std::string& why);
    void SendTo(const std::string& user, const std::string& frame);
    // Tells everyone who has user as a contact (and is not blocked by user).
    void SendToWatchers(const std::string& user, const std::string& frame);
    IMResponeFriend ContactRecord(const std::string& user, const std::string& contact) const;
    InboxContact* Find(const std::string& user, const std::string& contact);
    // The contact entry, made (and announced to user with "IMResponeFriend") when new.
    InboxContact& Ensure(const std::string& user, const std::string& contact, bool& created);
    void Announce(const std::string& user, const std::string& contact, bool created);
    std::string NextTime();
    std::string NowText() const;

    // Runs the writes in one transaction; on failure logs, reads the state back and is false.
    bool Store(const std::function<bool()>& writes);
    bool StoreUser(const std::string& id);
    bool StoreContact(const std::string& user, const std::string& contact);

    StateStore& files_;
    std::string webBase_;
    Database& db_;
    SendFn send_;
    ClockFn clock_;
    std::map<std::string, InboxUser> users_;
    std::map<std::string, std::map<std::string, InboxContact>> contacts_;
    std::vector<IMMessage> messages_;
    std::map<int, std::string> connections_;   // logged-in connection -> player id
    std::map<std::string, std::string> rooms_;  // online player -> room name
    std::int64_t lastTime_ = 0;
};

} // namespace devserver
