/*
 * Runs a chat session over one WebSocket, split between two threads. The socket's callbacks only
 * record texts and flags in a Shared block under its mutex; Service() takes them out and turns
 * them into listener calls and state changes. Connect() must come first and Service() must then be
 * called regularly, since it also sends the connect frame, pings and notices a close. Requests are
 * built as ChatFrame values, and Send() refuses them unless the service's "connected" frame has
 * moved the state to ConnectedToFrontEnd.
 */
#include "platform/ChatServiceClient.h"

#include <chrono>
#include <deque>

#include "engine/WebSocket.h"
#include "platform/ChatFrames.h"

namespace platform {

// What the socket's thread hands to Service(): texts in order, then whether it closed.
struct ChatClient::Shared {
    std::mutex mutex;
    std::deque<std::string> texts;
    bool opened = false;
    bool closed = false;
    std::string error;
};

// The listener is kept by reference, so it must outlive the client.
ChatClient::ChatClient(ChatListener& listener, std::string host) : listener_(listener), host_(std::move(host)) {}

ChatClient::~ChatClient() {
    if (socket_) socket_->Detach();
}

bool ChatClient::RegisterType(std::uint8_t code, Encoder encoder, Decoder decoder) {
    if (code == 0 || types_.count(code)) return false;
    types_[code] = {std::move(encoder), std::move(decoder)};
    return true;
}

// The state is stored before the listener hears of it, so a callback that reads State() or
// CanChat() sees the new value. Setting the current state again is silent.
void ChatClient::SetState(ChatState state) {
    if (state_ == state) return;
    state_ = state;
    listener_.OnChatServiceStateChange(state);
}

bool ChatClient::Connect(const std::string& appId, const std::string& appVersion, const std::string& userId) {
    if (state_ == ChatState::Connecting || state_ == ChatState::ConnectedToFrontEnd) return false;
    if (host_.empty() || !IsChatId(userId)) {
        listener_.OnChatLog(ChatLogLevel::Error, host_.empty() ? "no chat service configured" : "the chat id is not valid");
        return false;
    }
    // A socket can still be here from a finished session or one that is Disconnecting, as the
    // check above lets both reconnect.
    if (socket_) socket_->Detach();
    appId_ = appId;
    appVersion_ = appVersion;
    userId_ = userId;
    publicChannels_.clear();
    privateChannels_.clear();
    shared_ = std::make_shared<Shared>();
    engine::WebSocketCallbacks cb;
    // Each callback captures the shared block and not the client, so a late call on the socket's
    // thread still writes to live memory, and after a reconnect it cannot reach the new session's
    // queue.
    cb.onMessage = [shared = shared_](engine::WebSocketMessageKind kind, const std::string& text) {
        if (kind != engine::WebSocketMessageKind::Text) return;
        std::lock_guard lock(shared->mutex);
        shared->texts.push_back(text);
    };
    cb.onOpen = [shared = shared_] {
        std::lock_guard lock(shared->mutex);
        shared->opened = true;
    };
    cb.onError = [shared = shared_](const std::string& e) {
        std::lock_guard lock(shared->mutex);
        shared->error = e;
    };
    cb.onClose = [shared = shared_] {
        std::lock_guard lock(shared->mutex);
        shared->closed = true;
    };
    engine::WebSocketSettings settings;
    settings.maxMessageBytes = ChatLimits::kFrameBytes;
    socket_ = std::make_unique<engine::WebSocket>("ws://" + host_ + "/chat", std::move(cb), settings);
    SetState(ChatState::Connecting);
    socket_->Connect();
    return true;
}

// Only starts the close: the state stays Disconnecting until Service() sees the closed flag and
// reports Disconnected.
void ChatClient::Disconnect() {
    if (!socket_ || state_ == ChatState::Disconnected || state_ == ChatState::Uninitialized) return;
    SetState(ChatState::Disconnecting);
    socket_->Close();
}

void ChatClient::Service() {
    if (!shared_) return;
    std::deque<std::string> texts;
    bool opened = false, closed = false;
    std::string error;
    {
        // The lock covers just the handover, so the listener calls below run without it and do not
        // hold up the socket's thread.
        std::lock_guard lock(shared_->mutex);
        texts.swap(shared_->texts);
        opened = std::exchange(shared_->opened, false);
        closed = shared_->closed;
        error = std::exchange(shared_->error, {});
    }
    if (opened) {
        ChatFrame hello;
        hello.op = "connect";
        hello.user = userId_;
        hello.app = appId_;
        hello.version = appVersion_;
        // Goes straight to the socket because Send() refuses everything while the state is still
        // Connecting.
        socket_->SendText(hello.Write());
    }
    // Texts are handled before the close below, so what arrived ahead of it still reaches the
    // listener.
    for (const auto& text : texts) Handle(text);
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (CanChat() && socket_ && now - lastPing_ > kPingSeconds) {
        lastPing_ = now;
        socket_->Ping();
    }
    if (!error.empty()) listener_.OnChatLog(ChatLogLevel::Warning, "chat connection: " + error);
    if (closed && state_ != ChatState::Disconnected) {
        // Dropped before the callbacks, so that a listener calling Connect() from one of them
        // keeps its new block. Without a block, Service() returns at once.
        shared_.reset();
        SetState(ChatState::Disconnected);
        listener_.OnChatDisconnected();
    }
}

// True means the frame was handed to the socket, not that the service accepted it.
bool ChatClient::Send(const std::string& frame) {
    if (!CanChat() || !socket_) return false;
    socket_->SendText(frame);
    return true;
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory) {
    ChatFrame f;
    f.op = "subscribe";
    f.channels = channels;
    // History is clamped to -1..100 and not refused: -5 becomes -1 and 250 becomes 100.
    f.history = messagesFromHistory < -1 ? -1 : messagesFromHistory > 100 ? 100 : messagesFromHistory;
    // One bad name refuses the whole request, unlike the friend lists, which skip bad ids.
    for (const auto& c : channels)
        if (!IsChatChannel(c)) return false;
    return !channels.empty() && Send(f.Write());
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    ChatFrame f;
    f.op = "unsubscribe";
    f.channels = channels;
    for (const auto& c : channels)
        if (!IsChatChannel(c)) return false;
    return !channels.empty() && Send(f.Write());
}

// None for an unregistered type or a Base64 text over 4096 bytes. Base64 turns three bytes into
// four characters, so 3072 encoded bytes just fit and 3073 do not. The code is set in either case.
std::optional<std::string> ChatClient::Encode(const ChatObject& message, int& code) const {
    code = message.TypeCode();
    auto it = types_.find(message.TypeCode());
    if (it == types_.end()) return std::nullopt;
    std::string text = ChatPayloadText(it->second.first(message));
    if (text.size() > ChatLimits::kPayloadBytes) return std::nullopt;
    return text;
}

bool ChatClient::PublishMessage(const std::string& channel, const ChatObject& message) {
    ChatFrame f;
    f.op = "publish";
    f.channel = channel;
    auto payload = Encode(message, f.code);
    if (!payload || !IsChatChannel(channel)) {
        listener_.OnChatLog(ChatLogLevel::Error, "a message not sent: unknown type, too long or a bad channel");
        return false;
    }
    f.payload = std::move(*payload);
    return Send(f.Write());
}

// Makes the same kind of checks as PublishMessage, but a refusal shows only in the return value
// and is not logged.
bool ChatClient::SendPrivateMessage(const std::string& target, const ChatObject& message) {
    ChatFrame f;
    f.op = "private";
    f.to = target;
    auto payload = Encode(message, f.code);
    if (!payload || !IsChatId(target)) return false;
    f.payload = std::move(*payload);
    return Send(f.Write());
}

bool ChatClient::SetOnlineStatus(int status, std::optional<std::string> message) {
    if (status < 0 || status > 6 || (message && message->size() > ChatLimits::kStatusBytes)) return false;
    ChatFrame f;
    f.op = "status";
    f.status = status;
    f.message = std::move(message);
    return Send(f.Write());
}

bool ChatClient::AddFriends(const std::vector<std::string>& users) {
    ChatFrame f;
    f.op = "add_friends";
    // Invalid ids are left out, so true can mean that only part of the list was sent. The limit
    // counts what remains: 501 valid ids send nothing.
    for (const auto& u : users)
        if (IsChatId(u)) f.users.push_back(u);
    return !f.users.empty() && f.users.size() <= ChatLimits::kListEntries && Send(f.Write());
}

bool ChatClient::RemoveFriends(const std::vector<std::string>& users) {
    ChatFrame f;
    f.op = "remove_friends";
    for (const auto& u : users)
        if (IsChatId(u)) f.users.push_back(u);
    return !f.users.empty() && f.users.size() <= ChatLimits::kListEntries && Send(f.Write());
}

// The pointer leads into the map: other channels coming and going do not disturb it, but it dies
// when this channel is unsubscribed or Connect() clears the map.
const ChatChannel* ChatClient::PublicChannel(const std::string& name) const {
    auto it = publicChannels_.find(name);
    return it == publicChannels_.end() ? nullptr : &it->second;
}

ChatObjectPtr ChatClient::Decode(int code, const std::string& payload) const {
    auto it = types_.find(static_cast<std::uint8_t>(code));
    if (it == types_.end()) return nullptr;
    // The decoder runs even when the Base64 is bad, so it must cope with an empty byte list.
    return it->second.second(ChatPayloadBytes(payload).value_or(std::vector<std::uint8_t>{}));
}

// Senders and Messages are parallel lists and must grow and shrink together. The 101st message
// pushes out the first of both; null messages are held and counted too.
void ChatClient::Hold(std::map<std::string, ChatChannel>& into, const std::string& name, const std::string& sender, const ChatObjectPtr& m) {
    ChatChannel& channel = into[name];
    channel.Name = name;
    channel.Senders.push_back(sender);
    channel.Messages.push_back(m);
    if (channel.Messages.size() > ChatChannel::kMessageLimit) {
        channel.Senders.erase(channel.Senders.begin());
        channel.Messages.erase(channel.Messages.begin());
    }
}

void ChatClient::Handle(const std::string& text) {
    auto frame = ChatFrame::Read(text);
    if (!frame) {
        listener_.OnChatLog(ChatLogLevel::Error, "a frame from the chat service that does not read, dropped");
        return;
    }
    const std::string& op = frame->op;
    if (op == "connected") {
        if (frame->user != userId_) {
            listener_.OnChatLog(ChatLogLevel::Error, "the chat service accepted another user; disconnecting");
            Disconnect();
            return;
        }
        // The one place that makes CanChat() true, reached only when the service confirms the id
        // given to Connect().
        SetState(ChatState::ConnectedToFrontEnd);
        listener_.OnChatServiceConnected();
    } else if (op == "subscribed") {
        listener_.OnChannelsSubscribed(frame->channels, frame->results);
    } else if (op == "unsubscribed") {
        for (const auto& c : frame->channels) publicChannels_.erase(c);
        listener_.OnChannelsUnsubscribed(frame->channels);
    } else if (op == "messages") {
        std::vector<std::string> senders;
        std::vector<ChatObjectPtr> messages;
        for (const auto& item : frame->items) {
            senders.push_back(item.sender);
            messages.push_back(Decode(item.code, item.payload));
            // Held before the listener is called, so PublicChannel() is already up to date in the
            // callback. From a frame of 120 items the listener gets all 120, while the channel
            // keeps the last 100.
            Hold(publicChannels_, frame->channel, item.sender, messages.back());
        }
        listener_.OnChannelMessages(frame->channel, senders, messages);
    } else if (op == "private" && !frame->from.empty()) {
        auto message = Decode(frame->code, frame->payload);
        // Private messages are filed under their sender, who also serves as the channel name.
        Hold(privateChannels_, frame->from, frame->from, message);
        listener_.OnPrivateChatMessage(frame->from, message, frame->from);
    } else if (op == "status" && !frame->user.empty()) {
        listener_.OnUserStatus(frame->user, frame->status, frame->message.has_value(), frame->message.value_or(""));
    } else if (op == "error") {
        listener_.OnChatLog(ChatLogLevel::Warning, "the chat service: " + frame->text);
    } else {
        // Also reached by a private frame without a sender or a status frame without a user, as
        // those branches test the field too.
        listener_.OnChatLog(ChatLogLevel::Error, "an unexpected frame from the chat service: " + op);
    }
}

} // namespace platform
