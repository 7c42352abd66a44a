#pragma once
// The chat and presence service's client: one WebSocket to the service at "ws://HOST/chat",
// speaking the frames of ChatFrames. Requests go out at once while connected; everything the
// service sends is queued by the socket's thread and delivered to the listener only inside
// Service(), on the caller's thread. Custom message types travel as their one-byte code and
// the bytes their registered encoder makes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChatObject.h"

namespace engine {
class WebSocket;
}

namespace platform {

enum class ChatState { Uninitialized, Connecting, ConnectedToFrontEnd, Disconnecting, Disconnected };
enum class ChatLogLevel { Error, Warning, Info };

class ChatListener {
public:
    virtual ~ChatListener() = default;
    virtual void OnChatLog(ChatLogLevel level, const std::string& text) = 0;
    virtual void OnChatDisconnected() = 0;
    virtual void OnChatServiceConnected() = 0;
    virtual void OnChatServiceStateChange(ChatState state) = 0;
    // senders[i] is the user the service names for messages[i]; a message of an unknown type
    // is null.
    virtual void OnChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                                   const std::vector<ChatObjectPtr>& messages) = 0;
    virtual void OnPrivateChatMessage(const std::string& sender, const ChatObjectPtr& message, const std::string& channel) = 0;
    virtual void OnChannelsSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    virtual void OnChannelsUnsubscribed(const std::vector<std::string>& channels) = 0;
    virtual void OnUserStatus(const std::string& user, int status, bool gotMessage, const std::string& message) = 0;
};

// A channel as the client holds it: the messages received on it, with their senders.
struct ChatChannel {
    std::string Name;
    std::vector<std::string> Senders;
    std::vector<ChatObjectPtr> Messages;
    static constexpr std::size_t kMessageLimit = 100;   // the oldest go first
};

class ChatClient {
public:
    using Encoder = std::function<std::vector<std::uint8_t>(const ChatObject&)>;
    // Bytes of a payload that did not decode are empty.
    using Decoder = std::function<ChatObjectPtr(std::vector<std::uint8_t>)>;

    // host: "host:port" of the service.
    ChatClient(ChatListener& listener, std::string host);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    // False for a code already taken or code 0.
    bool RegisterType(std::uint8_t code, Encoder encoder, Decoder decoder);

    ChatState State() const { return state_; }
    // Connected and accepted by the service.
    bool CanChat() const { return state_ == ChatState::ConnectedToFrontEnd; }
    const std::string& UserId() const { return userId_; }

    // Whether the attempt started (false while connecting or connected, or without a host).
    bool Connect(const std::string& appId, const std::string& appVersion, const std::string& userId);
    void Disconnect();
    // Delivers what the service sent since the last call.
    void Service();

    // Whether the request went out.
    bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(const std::string& channel, const ChatObject& message);
    bool SendPrivateMessage(const std::string& target, const ChatObject& message);
    bool SetOnlineStatus(int status, std::optional<std::string> message = std::nullopt);
    bool AddFriends(const std::vector<std::string>& users);
    bool RemoveFriends(const std::vector<std::string>& users);

    // The public channel of that name the client holds, or none.
    const ChatChannel* PublicChannel(const std::string& name) const;
    bool HoldsChannels() const { return !publicChannels_.empty() || !privateChannels_.empty(); }

    struct Shared;

private:
    bool Send(const std::string& frame);
    void SetState(ChatState state);
    void Handle(const std::string& text);
    ChatObjectPtr Decode(int code, const std::string& payload) const;
    std::optional<std::string> Encode(const ChatObject& message, int& code) const;
    void Hold(std::map<std::string, ChatChannel>& into, const std::string& name, const std::string& sender, const ChatObjectPtr& m);

    ChatListener& listener_;
    std::string host_;
    std::string appId_, appVersion_, userId_;
    ChatState state_ = ChatState::Uninitialized;
    // Keep-alive: a ping this often while connected, so an idle reader is not timed out.
    static constexpr double kPingSeconds = 30.0;
    double lastPing_ = 0.0;
    std::map<std::uint8_t, std::pair<Encoder, Decoder>> types_;
    std::map<std::string, ChatChannel> publicChannels_, privateChannels_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<engine::WebSocket> socket_;
};

} // namespace platform
