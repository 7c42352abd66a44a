/*
 * Turns chat records into JSON bytes and back, and decides when each kind is decoded. Receive
 * passes a code and its bytes to Decode, which makes a placeholder for a chat line and reads a
 * request record on the spot. A placeholder keeps its bytes until DoThreadJob parses them on the
 * worker and marks the record loaded as its last step. The two id helpers at the end add and strip
 * the bundle suffix of a user id.
 */
#include "social/ChatMessages.h"

#include "core/Debug.h"
#include "core/ThreadTasks.h"

namespace {

template <class R>
ChatBytes WritePayload(const R& record) {
    const std::string text = WriteIMRecord(record);
    return ChatBytes(text.begin(), text.end());
}

std::string AsText(const ChatBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The record read from a payload; false when the bytes are not its JSON object.
template <class R>
bool ReadPayload(const ChatBytes& bytes, R& record) {
    // With exceptions turned off, malformed input comes back as a discarded value, so bad bytes
    // from the network end in false and not in a throw on the worker.
    const auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded()) return false;
    return imjson::Reader::ReadObject(j, record);
}

} // namespace

// WritePayload takes its record type from the static type of *this. A class that inherited its
// base's override would be written as the base, without its own members, so each record has its
// own.
ChatBytes ChatMessage::Serialize() const { return WritePayload(*this); }
ChatBytes ChatMessageV2::Serialize() const { return WritePayload(*this); }
ChatBytes InviteMessage::Serialize() const { return WritePayload(*this); }
ChatBytes AddFriendMessage::Serialize() const { return WritePayload(*this); }
ChatBytes ChallengeMessage::Serialize() const { return WritePayload(*this); }

// Moves the fields out of a temporary record, which is spent afterwards. The payload and the
// loaded flag stay as they are, since the caller sets the flag once the fields are complete.
void ChatMessage::TakeLine(ChatMessage& from) {
    Type = from.Type;
    SenderId = std::move(from.SenderId);
    SenderName = std::move(from.SenderName);
    Message = std::move(from.Message);
    ChannelName = std::move(from.ChannelName);
    Time = std::move(from.Time);
    TimeInSeconds = std::move(from.TimeInSeconds);
    linesCount = from.linesCount;
    previewsLines = from.previewsLines;
}

// The empty SenderId is what makes ChatView pass over the line.
void ChatMessage::MarkUnreadable() {
    Debug::LogError("chat: a line's payload is not its record, shown without sender");
    SenderId = std::string();
    SenderName = std::string();
    Message = std::string();
}

void ChatMessage::DoThreadJob() {
    if (data.empty()) {
        Message = std::string("null");
    } else {
        // Parsing into a separate record keeps a half-read payload out of this one: the fields are
        // taken over only after the whole read succeeded.
        ChatMessage read;
        if (ReadPayload(data, read)) TakeLine(read); else MarkUnreadable();
    }
    // Must stay last. The release store publishes the fields written above to a thread that sees
    // GetIsLoaded return true.
    SetIsLoaded(true);
}

void ChatMessageV2::DoThreadJob() {
    if (!data.empty()) {
        ChatMessageV2 read;
        if (ReadPayload(data, read)) {
            TakeLine(read);
            ReceiverId = std::move(read.ReceiverId);
            ReceiverName = std::move(read.ReceiverName);
            RoomName = std::move(read.RoomName);
        } else {
            MarkUnreadable();
        }
    }
    SetIsLoaded(true);
}

void ChatMessageV2::RefreshJoinMessage(bool joined, bool playing, const std::string& ownId) {
    if (Type != static_cast<int>(ChatMessageType::Invite)) return;
    if (SenderId && *SenderId == ownId) {
        Message = "[ffffff]You invited " + ReceiverName.value_or("") + " to play with you.";
        return;
    }
    // Being in a room wins over having the room listed: with playing and joined both true the text
    // is the garage chat one.
    const char* tail = playing ? " invited you ,go to garage chat" : joined ? " invited you to play" : " invited you..please wait";
    Message = "[ffffff]" + SenderName.value_or("") + tail;
}

namespace chatpayload {

std::shared_ptr<ChatMessage> LinePlaceholder(ChatPayloadCode code, ChatBytes bytes) {
    std::shared_ptr<ChatMessage> line;
    if (code == ChatPayloadCode::ChatMessageV2) line = std::make_shared<ChatMessageV2>();
    else line = std::make_shared<ChatMessage>();
    line->Message = std::string("Loading...");
    line->SenderId = std::string();
    line->SenderName = std::string();
    line->Time = std::string("0");
    line->TimeInSeconds = std::string("0");
    // The bytes have to be in place before the record is queued, because DoThreadJob reads them
    // from there.
    line->SetData(std::move(bytes));
    return line;
}

std::shared_ptr<MessageClass> DecodeRequest(ChatPayloadCode code, const ChatBytes& bytes) {
    auto read = [&]<class R>(std::shared_ptr<R> r) -> std::shared_ptr<MessageClass> {
        if (!ReadPayload(bytes, *r)) {
            Debug::LogError("chat: unreadable " + r->getString() + " \"" + AsText(bytes).substr(0, 200) + "\"");
            return nullptr;
        }
        r->SetIsLoaded(true);
        return r;
    };
    switch (code) {
    case ChatPayloadCode::InviteMessage: return read(std::make_shared<InviteMessage>());
    case ChatPayloadCode::AddFriendMessage: return read(std::make_shared<AddFriendMessage>());
    case ChatPayloadCode::ChallengeMessage: return read(std::make_shared<ChallengeMessage>());
    default: return nullptr;
    }
}

std::shared_ptr<MessageClass> Decode(std::uint8_t code, ChatBytes bytes) {
    switch (static_cast<ChatPayloadCode>(code)) {
    case ChatPayloadCode::ChatMessage:
    case ChatPayloadCode::ChatMessageV2: return LinePlaceholder(static_cast<ChatPayloadCode>(code), std::move(bytes));
    case ChatPayloadCode::InviteMessage:
    case ChatPayloadCode::AddFriendMessage:
    case ChatPayloadCode::ChallengeMessage: return DecodeRequest(static_cast<ChatPayloadCode>(code), bytes);
    }
    Debug::LogError("chat: unknown payload code " + std::to_string(code));
    return nullptr;
}

std::shared_ptr<MessageClass> Receive(std::uint8_t code, ChatBytes bytes) {
    auto record = Decode(code, std::move(bytes));
    // Request records leave Decode already loaded, so only chat line placeholders reach the
    // worker.
    if (record && !record->GetIsLoaded()) ThreadTasks::ScheduleTask(record);
    return record;
}

std::string InvitationOwnId(const std::string& userId, const std::string& bundle) {
    if (bundle == "com.velkari.ostrimar") return userId;
    // User "u1" with bundle "b" gives "u1_#$_b", and InboxIdOf turns that back into "u1". An id
    // without the separator passes through InboxIdOf whole, since find then returns npos.
    return userId + "_#$_" + bundle;
}

std::string InboxIdOf(const std::string& chatId) { return chatId.substr(0, chatId.find("_#$_")); }

} // namespace chatpayload
