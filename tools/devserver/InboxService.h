#pragma once
// The stand-in's messaging server: what each inbox frame of a connection does to the players,
// contacts, messages and news kept in the data folder, and which frames go back to whom.
// Every frame is read as the game reads it; a bad one is logged and dropped. Runs on one
// thread (the inbox listener's); the user search and profile pages read its files only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "social/IMResponeFriend.h"

namespace devserver {

class StateStore;

// Files of the inbox in the data folder.
inline const std::string kInboxUsersFile = "inbox_users.json";        // {"id": {"name", "country", ...}}
inline const std::string kInboxContactsFile = "inbox_contacts.json";  // {"id": {"contact id": {"status", ...}}}
inline const std::string kInboxMessagesFile = "inbox_messages.json";  // {"messages": [IMMessage, ...]}
inline const std::string kInboxNewsFile = "inbox_news.json";          // {"news": [IMNews, ...]}, edited by hand

struct InboxUser {
    std::string name;
    std::string country = "ZD";
    int level = 1;
    std::string imageUrl;
    int notification_setting = NOTIFICAITION_ALL;
    std::set<std::string> newsRead;
};

struct InboxContact {
    int status = STATUS_STRANGER;
    std::string readTime = "0";
    std::string deleteTime = "0";
    bool isMute = false;
};

class InboxService {
public:
    using SendFn = std::function<void(int connection, const std::string& frame)>;
    using ClockFn = std::function<std::int64_t()>;   // milliseconds since 1970

    static constexpr std::size_t kKeptMessages = 5000;
    static constexpr std::size_t kHistoryMessages = 1000;
    static constexpr std::size_t kMessageBytes = 4096;

    // Without a clock the system clock.
    InboxService(StateStore& state, SendFn send, ClockFn clock = nullptr);

    // Reads the state files (a broken one is logged and starts empty).
    void Load();
    void OnText(int connection, const std::string& text);
    void OnBinary(int connection, std::size_t bytes);
    void OnClosed(int connection);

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

    void SaveUsers() const;
    void SaveContacts() const;
    void SaveMessages() const;

    StateStore& state_;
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
