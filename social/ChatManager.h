#pragma once
// The channel chat's client side: the country channel's name and the channels asked for.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "social/ChatClient.h"

// A user's last reported status; 6 (Playing) carries the room's name as its message.
struct ChatStatus {
    static constexpr int kPlaying = 6;
    int status = 0;
    std::string message;
};

class ChatManager {
public:
    // The running chat manager and its client; either may be missing.
    static inline ChatManager* Instance = nullptr;
    std::shared_ptr<ChatClient> chatClient;
    // Last reported status per user id, twice: the room links read the second copy.
    std::map<std::string, ChatStatus> membersStatus;
    std::map<std::string, ChatStatus> playingOnline;
    // The client of the running manager, or none.
    static ChatClient* Client() { return Instance ? Instance->chatClient.get() : nullptr; }

    static std::string MyCountry;
    static std::vector<std::string> JoinedChannels;
    // Subscriptions asked of the chat service, in order.
    static std::vector<std::string> RequestedChannels;
    // Whether the in-race chat may be used and shown (single-player set-ups clear both).
    static bool enableChat;
    static bool showChat;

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
    // A status the service reported: both maps, the club's members, then the listeners.
    void OnUserStatus(const std::string& user, int status, bool gotMessage, const std::string& message);
    static inline std::vector<std::function<void(const std::string&, int)>> OnStatusUpdateCallBack;
    // The online status shown to friends (6: in a match, with the room's name as its text);
    // kept only while the chat client exists.
    static inline bool clientExists = false;
    static inline int onlineStatus = 0;
    static inline std::string onlineStatusMessage;
    static bool HasClient() { return clientExists; }
    static void SetOnlineStatus(int status, const std::string& message);
    static void ResetForTests();
};
