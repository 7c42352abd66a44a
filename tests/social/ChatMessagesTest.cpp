/*
 * Checks the chat records on their way to JSON bytes and back. Serialize writes a record, and
 * chatpayload::Decode picks the record type from a code byte. Chat lines come back as placeholders
 * and get their contents only when DoThreadJob has run; request records come back complete or as
 * null. The last test covers the texts and ids of invitations, which are worked out from a record
 * already read.
 */
#include <gtest/gtest.h>

#include <string>

#include "social/ChatMessages.h"
#include "support/LogCapture.h"

namespace {

// Copies the characters as they are, with no terminator and no encoding check, so a test can also
// pass bytes that are not valid UTF-8.
ChatBytes Bytes(const std::string& s) { return ChatBytes(s.begin(), s.end()); }
std::string Str(const ChatBytes& b) { return std::string(b.begin(), b.end()); }

// A line as the worker leaves it: placeholder, then the job.
std::shared_ptr<ChatMessage> Decoded(ChatPayloadCode code, const std::string& payload) {
    auto line = chatpayload::LinePlaceholder(code, Bytes(payload));
    // The job runs on the test's own thread, so the line is finished on return and no waiting is
    // needed.
    line->DoThreadJob();
    return line;
}

} // namespace

// Whole texts are compared, so the order of the fields is part of the format. A text that was not
// set is written as null, not left out.
TEST(ChatMessages, GoldenTexts) {
    ChatMessage line;
    line.Type = 0;
    line.SenderId = "u1";
    line.SenderName = "Ann";
    line.Message = "hi";
    line.Time = "1700000000000";
    EXPECT_EQ(Str(line.Serialize()),
              R"({"TimeInSeconds":null,"linesCount":0,"previewsLines":0,"Type":0,"SenderId":"u1","SenderName":"Ann","Message":"hi","ChannelName":null,"Time":"1700000000000"})");

    // A record's own fields come first: the receiver and room, then the three line fields, then
    // the part from Type to Time that the other records end with too.
    ChatMessageV2 invite;
    invite.Type = 1;
    invite.Message = "Invite";
    invite.ReceiverId = "u2";
    invite.RoomName = "room";
    EXPECT_EQ(Str(invite.Serialize()),
              R"({"ReceiverId":"u2","ReceiverName":null,"RoomName":"room","TimeInSeconds":null,"linesCount":0,"previewsLines":0,"Type":1,"SenderId":null,"SenderName":null,"Message":"Invite","ChannelName":null,"Time":null})");

    // The group is nested as an object of its own, and the null rule holds inside it: GroupName,
    // Owner and LastUpdated were not set.
    InviteMessage group;
    group.Type = 1;
    group.Sender = "Ann";
    group.group.GroupId = "g1";
    group.group.Members = {"u1", "u2"};
    group.group.MaxLimit = 8;
    EXPECT_EQ(Str(group.Serialize()),
              R"({"Sender":"Ann","Group":{"GroupId":"g1","GroupName":null,"Owner":null,"Members":["u1","u2"],"MaxLimit":8,"LastUpdated":null},"Accept":false,"Reject":false,"Type":1,"SenderId":null,"SenderName":null,"Message":null,"ChannelName":null,"Time":null})");

    AddFriendMessage add;
    add.Type = 2;
    add.Accept = true;
    EXPECT_EQ(Str(add.Serialize()),
              R"({"Sender":null,"Accept":true,"Reject":false,"Type":2,"SenderId":null,"SenderName":null,"Message":null,"ChannelName":null,"Time":null})");

    ChallengeMessage challenge;
    challenge.Type = 3;
    challenge.ServerName = "eu";
    EXPECT_EQ(Str(challenge.Serialize()),
              R"({"ServerName":"eu","Type":3,"SenderId":null,"SenderName":null,"Message":null,"ChannelName":null,"Time":null})");
}

TEST(ChatMessages, SentLineDecodesEqualAndKeepsUnsetTextsNull) {
    ChatMessage sent;
    sent.SenderId = "u1";
    sent.SenderName = "Ann";
    // The accent and the emoji take more than one byte in UTF-8, so a conversion made byte by byte
    // would spoil them.
    sent.Message = "héllo 🚗";
    sent.Time = "1700000000123";
    auto line = chatpayload::Decode(1, sent.Serialize());
    ASSERT_TRUE(line);
    // Decode returns a general record, so the cast also proves that code 1 made a chat line.
    auto* chat = dynamic_cast<ChatMessage*>(line.get());
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->GetIsLoaded());
    EXPECT_EQ(chat->Message, "Loading...");
    EXPECT_EQ(chat->TimeInSeconds, "0");
    chat->DoThreadJob();
    EXPECT_TRUE(chat->GetIsLoaded());
    EXPECT_EQ(chat->Type, 0);
    EXPECT_EQ(chat->SenderId, "u1");
    EXPECT_EQ(chat->SenderName, "Ann");
    EXPECT_EQ(chat->Message, "héllo 🚗");
    EXPECT_EQ(chat->Time, "1700000000123");
    EXPECT_FALSE(chat->ChannelName);
    EXPECT_FALSE(chat->TimeInSeconds);
}

// Whatever the payload, the job must end with the line loaded. An empty payload leaves the text
// "null" in the plain line but the placeholder in the V2 one. A number for Message spoils the
// whole record, so the valid sender u9 is lost too, while an unknown field such as Extra does no
// harm.
TEST(ChatMessages, EmptyAndGarbagePayloadsEndDecoded) {
    struct Case { ChatPayloadCode code; std::string payload; std::string message; std::string sender; };
    const Case cases[] = {
        {ChatPayloadCode::ChatMessage, "", "null", ""},
        {ChatPayloadCode::ChatMessageV2, "", "Loading...", ""},
        {ChatPayloadCode::ChatMessage, "not json", "", ""},
        {ChatPayloadCode::ChatMessageV2, "[1,2]", "", ""},
        {ChatPayloadCode::ChatMessage, R"({"Message":5,"SenderId":"u9"})", "", ""},
        {ChatPayloadCode::ChatMessage, R"({"Message":"ok","SenderId":"u9","Extra":1})", "ok", "u9"},
    };
    for (const auto& c : cases) {
        DebugLogCapture log;
        auto line = Decoded(c.code, c.payload);
        EXPECT_TRUE(line->GetIsLoaded()) << c.payload;
        // The "<unset>" fallback keeps a missing text apart from an empty one: the rows that
        // expect "" need a text that is set and empty.
        EXPECT_EQ(line->Message.value_or("<unset>"), c.message) << c.payload;
        EXPECT_EQ(line->SenderId.value_or("<unset>"), c.sender) << c.payload;
    }
}

// Unlike chat lines, these records need no job: the invite is loaded as soon as Decode returns.
TEST(ChatMessages, RequestRecordsDecodeAtOnceOrNotAtAll) {
    InviteMessage group;
    group.Type = 1;
    group.Sender = "Ann";
    group.group.GroupId = "g1";
    group.group.GroupName = "Crew";
    group.group.Members = {"u1", "u2", "u3"};
    auto read = chatpayload::Decode(2, group.Serialize());
    auto* invite = dynamic_cast<InviteMessage*>(read.get());
    ASSERT_TRUE(invite);
    EXPECT_TRUE(invite->GetIsLoaded());
    EXPECT_EQ(invite->group.Members, (std::vector<std::string>{"u1", "u2", "u3"}));
    EXPECT_EQ(invite->group.GroupName, "Crew");

    DebugLogCapture log;
    // For each request code a text in the number field Type and bytes that are not UTF-8 give
    // null. An empty object is accepted, since no field is required.
    for (std::uint8_t code : {2, 3, 4}) {
        EXPECT_FALSE(chatpayload::Decode(code, Bytes("{\"Type\":\"one\"}"))) << int(code);
        EXPECT_FALSE(chatpayload::Decode(code, Bytes("\xff\xfe"))) << int(code);
        EXPECT_TRUE(chatpayload::Decode(code, Bytes("{}"))) << int(code);
    }
    // The request codes accepted this same payload, so the null here is due to the code alone.
    EXPECT_FALSE(chatpayload::Decode(0, Bytes("{}")));
    EXPECT_FALSE(chatpayload::Decode(9, Bytes("{}")));
}

TEST(ChatMessages, InvitationTexts) {
    // The second argument decides the form: the first one adds "_#$_" and itself to the user id,
    // the other leaves a plain 42. InboxIdOf cuts the addition off again and returns an id without
    // it unchanged.
    const std::string own = chatpayload::InvitationOwnId("42", "com.tavrosk.brimhalt");
    EXPECT_EQ(own, "42_#$_com.tavrosk.brimhalt");
    EXPECT_EQ(chatpayload::InvitationOwnId("42", "com.velkari.ostrimar"), "42");
    // Back to the id the inbox knows.
    EXPECT_EQ(chatpayload::InboxIdOf(own), "42");
    EXPECT_EQ(chatpayload::InboxIdOf("42"), "42");
    struct Case { std::string sender; int type; bool joined, playing; std::string text; };
    // The first row's sender equals the own id passed in, so the text names the receiver. For
    // another sender, playing gives the garage text, joined gives the plain invitation, and
    // neither gives the wait. Type 0 keeps its message even with both flags set.
    const Case cases[] = {
        {own, 1, false, false, "[ffffff]You invited Bob to play with you."},
        {"7", 1, false, true, "[ffffff]Ann invited you ,go to garage chat"},
        {"7", 1, true, false, "[ffffff]Ann invited you to play"},
        {"7", 1, false, false, "[ffffff]Ann invited you..please wait"},
        {"7", 0, true, true, "Invite"},
    };
    for (const auto& c : cases) {
        // RefreshJoinMessage overwrites Message, so each row starts from a new record.
        ChatMessageV2 m;
        m.Type = c.type;
        m.SenderId = c.sender;
        m.SenderName = "Ann";
        m.ReceiverName = "Bob";
        m.Message = "Invite";
        m.RefreshJoinMessage(c.joined, c.playing, own);
        EXPECT_EQ(m.Message, c.text);
    }
}
