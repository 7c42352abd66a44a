#pragma once
// The channel chat's client side: one manager for the run, on the object "ChatManager". It
// connects the player to the chat service, subscribes channels, publishes lines and room
// invitations, keeps the statuses heard and caches the lines received per channel, and tells
// the chat screens through its events. A line or invitation counts only when its SenderId is
// the sender the service reports; others are logged and dropped.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "platform/ChatServiceClient.h"
#include "social/ChatClient.h"

class AddFriendMessage;
class InviteMessage;
class MessageClass;
struct Group;

// A user's last reported status; 6 (Playing) carries the room's name as its message.
struct ChatStatus {
    static constexpr int kPlaying = 6;
    int status = 0;
    std::string message;
};

// The last line the player sent (after filtering) and the local clock when it went.
struct ChatHistory {
    std::string text;
    double time = 0;
};

using ChatLines = std::vector<std::shared_ptr<MessageClass>>;

class ChatManager : public engine::Behaviour, public platform::ChatListener {
public:
    // The running chat manager and its client; either may be missing.
    static inline engine::Ref<ChatManager> Instance;
    std::shared_ptr<ChatClient> chatClient;
    // Last reported status per user id, twice: the room links read the second copy.
    std::map<std::string, ChatStatus> membersStatus;
    std::map<std::string, ChatStatus> playingOnline;
    // The client of the running manager, or none.
    static ChatClient* Client() { return Instance ? Instance->chatClient.get() : nullptr; }
    // The service's own client of the running manager, or none.
    static platform::ChatClient* Service();

    static inline const std::string kJoinNotice = "[00FF00]has joined the room!";
    static inline const std::string kLeaveNotice = "[FF0000]has left the room!";
    static constexpr std::size_t kCachedLines = 2000;

    int HistoryLengthToFetch = -1;
    std::vector<std::string> JoinedChannels;
    std::map<std::string, ChatLines> chatMsgs;
    std::vector<std::string> MutedFriends;
    std::optional<ChatHistory> lastMessage;
    std::string freeModePhotonRoomName;
    float reconnectElapsed = 10.0f;
    float reconnectInterval = 10.0f;

    static std::string MyCountry;
    // Subscriptions asked through JoinChannel, in order.
    static std::vector<std::string> RequestedChannels;
    // Whether the chat is serviced and batches are taken (single-player set-ups clear both).
    static bool enableChat;
    static bool showChat;

    static inline engine::Event<> OnChatConnected;
    static inline engine::Event<platform::ChatState> OnChatStateChanged;
    static inline engine::Event<const std::vector<std::string>&, const std::vector<bool>&> OnSubscribeChannel;
    static inline engine::Event<const std::string&, const std::vector<std::string>&, const ChatLines&> OnReceiveChatMessage;
    // A sender was muted: the views reload their channel without the muted lines.
    static inline engine::Event<> OnMutedChanged;
    // The channel the chat panel shows; invitations go there.
    static inline std::string selectedChannel;

    // Whether the running manager has its service client; the player's own status on it.
    static bool HasClient() { return Service() != nullptr; }
    static void SetOnlineStatus(int status, const std::string& message);

    // The player's id on the chat: the user id with the bundle's suffix.
    static std::string ChatId();
    // The id the service knows the player by: the connection's, else ChatId.
    static std::string OwnId();
    // The name the player's lines carry.
    static std::string UserName();

    // Creates or resets the connection; nothing while a connection attempt is under way.
    void Init();
    // Sends a line to a public channel: the anti-spam rule, the word filter, the status.
    void DoSend(const std::string& channelName, const std::string& text);
    // True at once when already joined; otherwise asks for the channel and says whether
    // the request went out.
    static bool JoinChannel(const std::string& channelName);
    // Takes the given friends off the chat's friend list (their statuses stop), then asks the
    // client to leave the channel; says whether that request went out (false without client).
    static bool LeaveChannel(const std::string& channelName, const std::vector<std::string>& friends);
    // Channels left, with the friend ids each dropped, in order.
    static inline std::vector<std::pair<std::string, std::vector<std::string>>> LeftChannels;
    // The user's last reported chat status; 0 (Offline) for a user the chat has not seen.
    static int GetUserStatus(const std::string& user);
    // The user's last status record; none for a user the chat has not seen.
    static const ChatStatus* GetMemberStatus(const std::string& user);
    // "Offline", "Invisible", "Online", "Away", "DND", "LFG", "Playing" for 0 to 6.
    static std::string GetString(int status);
    static inline std::vector<std::function<void(const std::string&, int)>> OnStatusUpdateCallBack;
    // The channel the service holds under that name, or none.
    const platform::ChatChannel* GetChannelByName(const std::string& name) const;
    // The room's notices: 1 s later for a join, at once for a leave.
    void SendJoinRoomMessage(const std::string& channelName);
    void SendLeaveRoomMessage(const std::string& channelName);
    // A chat row's actions.
    void DoMute(const std::string& senderId);
    void DoInvite(const std::string& receiverId, const std::string& receiverName);
    // A match against the user: a password room of the player's, the user invited through the inbox.
    void DoChallenge(const std::string& receiverId, const std::string& receiverName);
    // Reports the sender to the club service with the shown channel's lines as the service
    // holds them and the reported line as description; false (logged) when nothing was sent.
    bool DoReport(const std::string& senderId, const std::string& text);
    // The JSON array of the channel's decoded lines, each as its record's JSON; "" without it.
    std::string ReportContent(const std::string& channelName) const;
    // Requests between chat players, as private messages. Received ones are only logged: nothing
    // hands them to the handlers, which stand for a later screen. One request waits at a time.
    std::shared_ptr<AddFriendMessage> requestReplyData;
    std::shared_ptr<InviteMessage> pendingInvite;
    bool SendAddFriendRequest(const std::string& userId);
    void HandleAddFriendMessage(const std::string& channelName, const AddFriendMessage& request);
    void OnAddFriendAccepted();
    void OnAddFriendRejected();
    // The "SelectRoom" dialog for inviting the user to one of the player's groups.
    engine::GameObject* CreateSelectGroupGUI(const std::string& userId);
    // Only for a group the player holds; false (nothing sent) otherwise.
    bool SendInviteGroupRequest(const std::string& userId, const std::string& groupId);
    void HandleInviteMessage(const InviteMessage& invitation);
    // Both answers go to every member of the invitation's group, the player included.
    void OnInviteGroupAccepted();
    void OnInviteGroupRejected();
    void AddGroupCallBack(const std::string& groupId);
    void RemoveGroupCallBack(const std::string& groupId);
    void AddFriendCallBack(const std::string&) {}
    void RemoveFriendCallBack(const std::string&) {}

    // Room notices from the room service; RoomType is the room's "RoomType" property.
    void OnRoomJoined(const std::string& roomName, const std::string& roomType);
    void OnRoomLeft();
    // A garage scene drops the room notices from the cached "Global" lines.
    void OnSceneLoaded(const std::string& sceneName);

    // The service's callbacks (inside the client's service step).
    void OnChatLog(platform::ChatLogLevel level, const std::string& text) override;
    void OnChatDisconnected() override;
    void OnChatServiceConnected() override;
    void OnChatServiceStateChange(platform::ChatState state) override;
    void OnChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                           const std::vector<platform::ChatObjectPtr>& messages) override;
    void OnPrivateChatMessage(const std::string& sender, const platform::ChatObjectPtr& message, const std::string& channel) override;
    void OnChannelsSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnChannelsUnsubscribed(const std::vector<std::string>& channels) override;
    void OnUserStatus(const std::string& user, int status, bool gotMessage, const std::string& message) override;

    // Where the service is ("host:port"); the settings' chat host unless set.
    static inline std::string ServiceHostForTests;
    // A batch taken whole: the lines whose sender checks out, cached and announced.
    void TakeBatch(const std::string& channel, const std::vector<std::string>& senders, const ChatLines& lines);
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    engine::Routine DeliverBatch(std::string channel, std::vector<std::string> senders, ChatLines lines);
    engine::Routine DelayedJoinNotice(std::string channel);
    void SetOwnStatus();
    engine::EventToken roomJoined_, roomLeft_, sceneLoaded_;
};
