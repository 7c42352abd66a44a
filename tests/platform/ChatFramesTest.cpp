/*
 * Pins the JSON text format of the chat frames and the base64 payloads they carry. Well-formed
 * frames must survive a read followed by a write without a changed byte, and malformed ones must
 * give no frame at all, not a partly filled one. Payload decoding is tested apart from the frames
 * and tells an empty payload from an undecodable one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ChatFrames.h"

using platform::ChatFrame;

TEST(ChatFrames, EveryOpWritesAndReadsBack) {
    // The comparison is with the literal text, so key order, the absence of spaces and the absence
    // of unset keys all matter. The two status frames show it: one has a message and no user, the
    // other a user and no message, and neither may gain an empty key when written.
    const std::string frames[] = {
        R"({"op":"connect","user":"u1","app":"brimhalt","version":"2.0"})",
        R"({"op":"subscribe","channels":["Global","FR"],"history":-1})",
        R"({"op":"unsubscribe","channels":["FR"]})",
        R"({"op":"publish","channel":"Global","code":1,"payload":"e30="})",
        R"({"op":"private","to":"u2","code":3,"payload":"e30="})",
        R"({"op":"private","from":"u2","code":2,"payload":""})",
        R"({"op":"status","status":6,"message":"room-1"})",
        R"({"op":"status","user":"u2","status":2})",
        R"({"op":"add_friends","users":["u2","u3"]})",
        R"({"op":"remove_friends","users":[]})",
        R"({"op":"connected","user":"u1"})",
        R"({"op":"subscribed","channels":["Global"],"results":[true]})",
        R"({"op":"unsubscribed","channels":["Global"]})",
        R"({"op":"messages","channel":"Global","items":[{"sender":"u1","code":5,"payload":"e30="}]})",
        R"({"op":"error","text":"bad frame"})",
    };
    for (const auto& text : frames) {
        const auto frame = ChatFrame::Read(text);
        ASSERT_TRUE(frame) << text;
        EXPECT_EQ(frame->Write(), text);
    }
}

TEST(ChatFrames, HostileFramesAreRefusedWhole) {
    // Each length lies one past a power of two: 128 + 1, 64 + 1, 4096 + 1 and 256 + 1.
    const std::string longId(129, 'a'), longChannel(65, 'c'), longPayload(4097, 'A'), longStatus(257, 's');
    const std::string frames[] = {
        "", "not json", "[]", R"({"op":1})", R"({"op":"dance"})",
        R"({"op":"connect"})", R"({"op":"connect","user":""})", R"({"op":"connect","user":")" + longId + "\"}",
        "{\"op\":\"connect\",\"user\":\"a\\u0001b\"}", "{\"op\":\"connect\",\"user\":\"\xff\"}",
        R"({"op":"subscribe","channels":["Global"]})", R"({"op":"subscribe","channels":[""],"history":1})",
        R"({"op":"subscribe","channels":[")" + longChannel + R"("],"history":1})", R"({"op":"subscribe","channels":"Global","history":1})",
        R"({"op":"subscribe","channels":["Global"],"history":101})",
        R"({"op":"publish","channel":"Global","code":0,"payload":""})", R"({"op":"publish","channel":"Global","code":256,"payload":""})",
        R"({"op":"publish","channel":"Global","code":1,"payload":")" + longPayload + "\"}",
        R"({"op":"publish","channel":"Global","code":1.5,"payload":""})",
        R"({"op":"status","status":7})", R"({"op":"status","status":2,"message":")" + longStatus + "\"}",
        R"({"op":"add_friends","users":[1]})",
        R"({"op":"subscribed","channels":["Global"],"results":[]})",
        R"({"op":"messages","channel":"Global","items":[{"code":1,"payload":""}]})",
        "{\"op\":\"error\",\"text\":\"" + std::string(70000, 'x') + "\"}",
    };
    // Cutting the text to 80 characters keeps a failure readable, as the last frame holds 70000 of
    // them.
    for (const auto& text : frames) EXPECT_FALSE(ChatFrame::Read(text)) << text.substr(0, 80);
}

TEST(ChatFrames, PayloadsThatDoNotDecodeHaveNoBytes) {
    EXPECT_EQ(platform::ChatPayloadBytes("e30="), (std::vector<std::uint8_t>{'{', '}'}));
    // "e30=" without its padding is refused, not completed. The next text has a proper length of
    // four but uses characters outside the base64 alphabet.
    EXPECT_FALSE(platform::ChatPayloadBytes("e30"));
    EXPECT_FALSE(platform::ChatPayloadBytes("!!!!"));
    // Empty text is a success with zero bytes, so the optional is set and holds an empty vector.
    EXPECT_TRUE(platform::ChatPayloadBytes("")->empty());
}
