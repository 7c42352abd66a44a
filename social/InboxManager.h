#pragma once
// The inbox's client of the messaging server: one WebSocket, login, keep-alive and re-opening,
// one incoming frame per game frame turned into changes of the contact, message and news lists,
// the per-contact message files, the unread counts and static events.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/WebSocket.h"
#include "engine/audio/AudioClip.h"
#include "social/IMResponeFriend.h"

class InboxManager : public engine::Behaviour {
public:
    using Friend = std::shared_ptr<IMResponeFriend>;
    using FriendList = std::vector<Friend>;
    using News = std::shared_ptr<IMNews>;
    using NewsList = std::vector<News>;

    // ---- class-wide settings (tests shorten them)
    static inline std::vector<std::string> Ports = {"80", "12008", "22008"};
    // The server settings' "im_ports" when they list any, else Ports.
    static std::vector<std::string> PortList();
    static inline engine::WebSocketSettings SocketSettings{};
    static inline double HttpTimeoutSeconds = 15.0;
    static constexpr std::int64_t kPingAfterSeconds = 5;    // a ping when more have passed
    static constexpr std::int64_t kAliveSeconds = 10;       // since the last pong
    static constexpr float kCheckSeconds = 10.0f;

    // ---- what other clients provide (connected by the game; tests set them)
    static inline std::string PushToken;                    // the push-messaging token, "" unknown
    // "" while in no room; without it the last room notice, else the room service's room.
    static inline std::function<std::string()> CurrentRoomName;

    // ---- events (main thread)
    static inline engine::Event<const FriendList&> OnReceiveIMFriends;
    static inline engine::Event<const IMFriendOnline&> OnReceiveIMFriendOnline;
    static inline engine::Event<const IMFriendMute&> OnReceiveIMFriendMute;
    static inline engine::Event<const IMFriendRoomStatus&> OnReceiveIMFriendRoomStatus;
    static inline engine::Event<const std::vector<IMMessage>&> OnReceiveIMMessages;
    static inline engine::Event<const IMInvitation&> OnReceiveIMInvitation;
    static inline engine::Event<const NewsList&> OnReceiveIMNews;
    static inline engine::Event<int, bool> OnNewNotification;
    static inline engine::Event<const std::string&> OnSocketError;
    static inline engine::Event<const std::optional<std::vector<IMUserSearch>>&> OnUserSearchReply;
    static inline engine::Event<bool> OnNewGiftRecieved;
    static inline engine::Event<> OnNewClubRequestRecieved;

    static inline std::int64_t ServerTime = 0;
    static std::int64_t ServerTimeInSeconds() { return ServerTime / 1000; }

    // Online contacts first; the order among equals kept. Returns the list.
    static FriendList& SortFriends(FriendList& list);

    // The registered client, else the one found in the loaded scene.
    static InboxManager* instance();
    // The registered client only (no search).
    static InboxManager* Current();

    ~InboxManager() override;

    // ---- lists of this session
    std::shared_ptr<FriendList> allIMFriends = std::make_shared<FriendList>();
    std::shared_ptr<std::vector<IMMessage>> allNewMessages = std::make_shared<std::vector<IMMessage>>();
    std::shared_ptr<NewsList> latestNews = std::make_shared<NewsList>();
    std::vector<ClubJoinRequest> clubJoinRequests;
    std::shared_ptr<engine::AudioClip> notifClip;     // the badge's sound; the settings page picks it
    std::shared_ptr<engine::AudioClip> defaultClip;   // set on the scene object
    int pushState = NOTIFICAITION_ALL;
    std::string lastAllMsgsTime;
    std::string lastAllNewsTime = "0";
    bool saveMessage = false;
    bool saveNews = false;
    bool updateNotif = false;
    bool firstNotification = true;
    bool firstNotificationNews = true;
    std::int64_t pingTime = -1;
    float elapsed = 0.0f;
    int state = -1;
    int portId = 0;

    // ---- queries
    bool IsAlive() const;
    static bool authenticated();
    const NewsList& allNews() const { return *latestNews; }
    int totalRequestsCount() const;
    int totalUnreadMsgsCount() const;
    int totalNotificationCount() const { return totalRequestsCount() + totalUnreadMsgsCount(); }
    int totalUnreadNewsCount() const;
    FriendList GetAllFriendRequests() const;
    Friend GetFriendById(const std::string& id) const;
    int GetFriendIndexById(const std::string& id) const;
    std::vector<IMMessage> GetUserMessages(const std::string& userId) const;
    std::vector<IMMessage> GetUserMessagesInDuration(const std::string& userId, const std::string& from,
                                                     const std::string& to) const;
    std::optional<IMMessage> GetUserLastMessage(const std::string& userId) const;
    bool HasSocket() const { return socket_ != nullptr; }
    std::optional<engine::WebSocketState> SocketState() const;
    std::string WorkingPort() const;
    std::int64_t PongTime() const { return shared_->pongTime; }
    static std::int64_t LocalSeconds();

    // ---- actions
    void SendIMessage(const std::string& toId, const std::string& toName, const std::string& message);
    void SendIMInvitation(const std::string& toId, const std::string& toName, const std::string& roomId,
                          const std::string& roomPassword);
    void SendIMClubInvitation(const std::string& toId, const std::string& toName, const std::string& roomId,
                              const std::string& roomPassword);
    void AddFriend(const std::string& friendId) { RequestFriendStatus(friendId, STATUS_SEND_REQUEST); }
    void AcceptFriendRequest(const std::string& friendId) { RequestFriendStatus(friendId, STATUS_SEND_ACCEPTED); }
    void DeleteFriendRequest(const std::string& friendId) { RequestFriendStatus(friendId, STATUS_SEND_DENIED); }
    void BlockFriend(const std::string& friendId) { RequestFriendStatus(friendId, STATUS_IGNORED); }
    void UnBlockFriend(const std::string& friendId) { RequestFriendStatus(friendId, STATUS_STRANGER); }
    void DeleteFriend(const std::string& friendId);
    void MuteFriend(const std::string& friendId, bool mute);
    void DeleteFriendChat(const std::string& friendId, const std::string& time);
    void MarkAsRead(const std::string& friendId);
    void MarkNewsAsRead(const News& news);
    void SetPushNotificationState(int newState);
    void SearchUser(const std::string& text);
    void SetInboxNotification(bool playAnim);
    void OnSignIn();
    void OnLogout();
    void PostToSocket(const std::string& frame);
    // The room service's notices.
    void OnRoomJoined(const std::string& roomName);
    void OnRoomLeft();

    // One frame handled as it arrived; public for benchmarks and the fuzz target.
    void HandleFrame(const std::string& text);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // What the socket's thread writes; outlives this client while a callback may run.
    struct Shared {
        std::mutex mutex;
        std::deque<std::pair<engine::WebSocketMessageKind, std::string>> receivedMessages;
        std::vector<std::string> errors;
        std::string workingPort;
        std::atomic<bool> socketOpen{false};
        std::atomic<std::int64_t> pongTime{-1};
    };

    void ConnectSocket();
    void LoadNotificationSound();
    void checkIncomingMessages();
    void ConnectionCheck();
    void CloseSocket();
    void StartReconnect();
    engine::Routine reconnect();
    engine::Routine SearchRoutine(std::string text);
    void SendLogin();
    void RequestFriendStatus(const std::string& friendId, int status);
    void RequestIMessages(const std::string& from);
    void RequestINews(const std::string& from);

    void OnWelcome(const std::string& record);
    void ReceiveIMessages(const std::optional<std::vector<IMMessage>>& list);
    void ReceiveIMFriends(const FriendList& list);
    void ReceiveIMNews(const std::optional<std::vector<IMNews>>& list);
    void ReceiveIMFriendStatus(const IMFriendStatus& record);
    void ReceiveInvitation(const std::string& recordText, const Text& senderId, const Text& senderName,
                           const Text& roomId, const Text& roomPassword);
    void SaveMessages();
    void SaveNews();

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::unique_ptr<engine::WebSocket> socket_;
    engine::RoutineHandle reconnect_;
    engine::RoutineHandle search_;
    engine::EventToken signInToken_;
    engine::EventToken roomJoinedToken_;
    engine::EventToken roomLeftToken_;
    std::string roomName_;

    static engine::Ref<InboxManager> instance_;
};
