#pragma once
// The records the channel chat carries as its custom message types, each as a JSON object in
// UTF-8 (its own members first, then its bases'). Chat lines (codes 1 and 5) arrive as
// "Loading..." placeholders decoded on the worker; the request records (2 to 4) at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IThreadTask.h"
#include "platform/ChatObject.h"
#include "social/IMJson.h"

enum class ChatMessageType { Chat = 0, Invite = 1, AddFriend = 2, Challenge = 3 };

// Custom type codes of the chat service.
enum class ChatPayloadCode : std::uint8_t { ChatMessage = 1, InviteMessage = 2, AddFriendMessage = 3, ChallengeMessage = 4, ChatMessageV2 = 5 };

using ChatBytes = std::vector<std::uint8_t>;

class MessageClass : public IThreadTask, public platform::ChatObject {
public:
    int Type = 0;
    Text SenderId, SenderName, Message, ChannelName, Time;

    virtual std::string getString() const { return {}; }
    virtual ChatPayloadCode Code() const = 0;
    std::uint8_t TypeCode() const override { return static_cast<std::uint8_t>(Code()); }
    // The record's payload: its JSON text in UTF-8.
    virtual ChatBytes Serialize() const = 0;

    // Written last by the decoder (release); the fields may be read once it reads true.
    void SetIsLoaded(bool loaded) { isLoaded.store(loaded, std::memory_order_release); }
    bool GetIsLoaded() const { return isLoaded.load(std::memory_order_acquire); }

    template <class V> void VisitBase(V& v) {
        v("Type", Type); v("SenderId", SenderId); v("SenderName", SenderName); v("Message", Message);
        v("ChannelName", ChannelName); v("Time", Time);
    }

private:
    std::atomic<bool> isLoaded{false};
};

class ChatMessage : public MessageClass {
public:
    Text TimeInSeconds;
    int linesCount = 0;
    int previewsLines = 0;

    std::string getString() const override { return "ChatMessage"; }
    ChatPayloadCode Code() const override { return ChatPayloadCode::ChatMessage; }
    ChatBytes Serialize() const override;
    // Worker thread: reads the payload into the fields, then marks the record decoded. A
    // missing payload reads "null", one that is not the record's JSON has no sender.
    void DoThreadJob() override;
    virtual void RefreshJoinMessage(bool /*joined*/, bool /*playing*/, const std::string& /*ownId*/) {}

    const ChatBytes& GetData() const { return data; }
    void SetData(ChatBytes bytes) { data = std::move(bytes); }

    template <class V> void VisitChat(V& v) {
        v("TimeInSeconds", TimeInSeconds); v("linesCount", linesCount); v("previewsLines", previewsLines);
    }
    template <class V> void Visit(V& v) { VisitChat(v); VisitBase(v); }

protected:
    // The fields every chat line shares, from a decoded copy.
    void TakeLine(ChatMessage& from);
    // The line without sender or text: its payload could not be read.
    void MarkUnreadable();
    ChatBytes data;
};

class ChatMessageV2 : public ChatMessage {
public:
    Text ReceiverId, ReceiverName, RoomName;

    std::string getString() const override { return "ChatMessageV2"; }
    ChatPayloadCode Code() const override { return ChatPayloadCode::ChatMessageV2; }
    ChatBytes Serialize() const override;
    // A missing payload keeps "Loading..."; either way the record ends decoded.
    void DoThreadJob() override;
    // The text an invitation (Type 1) shows: to its sender, to a player in a room, to one
    // whose room list holds the room, or to one still waiting for it.
    void RefreshJoinMessage(bool joined, bool playing, const std::string& ownId) override;

    template <class V> void Visit(V& v) {
        v("ReceiverId", ReceiverId); v("ReceiverName", ReceiverName); v("RoomName", RoomName);
        VisitChat(v); VisitBase(v);
    }
};

struct Group {
    Text GroupId, GroupName, Owner;
    std::vector<std::string> Members;
    int MaxLimit = 0;
    Text LastUpdated;
    template <class V> void Visit(V& v) {
        v("GroupId", GroupId); v("GroupName", GroupName); v("Owner", Owner); v("Members", Members);
        v("MaxLimit", MaxLimit); v("LastUpdated", LastUpdated);
    }
};

class InviteMessage : public MessageClass {
public:
    Text Sender;
    Group group;
    bool Accept = false, Reject = false;
    std::string getString() const override { return "InviteMessage"; }
    ChatPayloadCode Code() const override { return ChatPayloadCode::InviteMessage; }
    ChatBytes Serialize() const override;
    template <class V> void Visit(V& v) { v("Sender", Sender); v("Group", group); v("Accept", Accept); v("Reject", Reject); VisitBase(v); }
};

class AddFriendMessage : public MessageClass {
public:
    Text Sender;
    bool Accept = false, Reject = false;
    std::string getString() const override { return "AddFriendMessage"; }
    ChatPayloadCode Code() const override { return ChatPayloadCode::AddFriendMessage; }
    ChatBytes Serialize() const override;
    template <class V> void Visit(V& v) { v("Sender", Sender); v("Accept", Accept); v("Reject", Reject); VisitBase(v); }
};

class ChallengeMessage : public MessageClass {
public:
    Text ServerName;
    std::string getString() const override { return "ChallengeMessage"; }
    ChatPayloadCode Code() const override { return ChatPayloadCode::ChallengeMessage; }
    ChatBytes Serialize() const override;
    template <class V> void Visit(V& v) { v("ServerName", ServerName); VisitBase(v); }
};

namespace chatpayload {
// A chat line's placeholder holding its payload, not yet decoded (code 1 or 5).
std::shared_ptr<ChatMessage> LinePlaceholder(ChatPayloadCode code, ChatBytes bytes);
// A request record read at once (codes 2 to 4); none when the bytes are not its JSON.
std::shared_ptr<MessageClass> DecodeRequest(ChatPayloadCode code, const ChatBytes& bytes);
// Any code: lines as placeholders, requests read at once, none for an unknown code.
std::shared_ptr<MessageClass> Decode(std::uint8_t code, ChatBytes bytes);
// As Decode, a line's placeholder queued at once on the worker that decodes it.
std::shared_ptr<MessageClass> Receive(std::uint8_t code, ChatBytes bytes);
// The id an invitation compares with its sender: the user id with the bundle's suffix.
std::string InvitationOwnId(const std::string& userId, const std::string& bundle);
// The inbox's id of a chat id: the user id, without a bundle's suffix.
std::string InboxIdOf(const std::string& chatId);
} // namespace chatpayload
