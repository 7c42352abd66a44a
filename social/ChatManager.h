#pragma once
// The channel chat's client side: the country channel's name and the channels asked for.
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
    // Last reported status per user id.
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
    // Drops the channel from the joined ones and the friends it brought from the chat's list.
    static void LeaveChannel(const std::string& channelName, const std::vector<std::string>& friends);
    // Channels left, with the friend ids each dropped, in order.
    static inline std::vector<std::pair<std::string, std::vector<std::string>>> LeftChannels;
    // The user's last reported chat status; 0 (Offline) for a user the chat has not seen.
    static int GetUserStatus(const std::string& user);
    // The online status shown to friends (6: in a match, with the room's name as its text);
    // kept only while the chat client exists.
    static inline bool clientExists = false;
    static inline int onlineStatus = 0;
    static inline std::string onlineStatusMessage;
    static bool HasClient() { return clientExists; }
    static void SetOnlineStatus(int status, const std::string& message);
    static void ResetForTests();
};
