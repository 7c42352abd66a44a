// Decoding into a message kept from one frame to the next: the same result as decoding into
// a fresh one, whatever the message held before, and no allocation once its storage has grown.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/RoomWire.h"
#include "support/AllocationProbe.h"

using namespace platform;

namespace {

// Field positions matter to the allocation test: index 2 must stay a 32-bit integer, which it
// rewrites, and the property table must stay last, where it is popped. The long text is there to
// need heap storage, and the nested arrays end in an empty one.
RoomMessage EveryKind() {
    PropertyTable table{{std::string("GameTime"), std::int32_t{120}}};
    return RoomMessage{RoomOp::Call,
                       {std::monostate{}, std::string("a text longer than a short string"), std::int32_t{-2},
                        std::uint8_t{200}, true, 1.5, -0.25f, std::int64_t{-1} << 40,
                        std::vector<std::uint8_t>{0, 255, 7}, std::int16_t{-3}, RoomVector{1, 2, 3},
                        RoomRotation{0, 0, 0, 1}, ActorRef{7},
                        RoomArray{std::int32_t{1}, RoomArray{std::string("x"), RoomArray{}}}, table}};
}

// Skips the four length bytes that precede the payload. The frame must hold at least four bytes,
// or the unsigned subtraction wraps to a huge size.
bool Decode(const std::vector<std::uint8_t>& frame, RoomMessage& out, std::string& error) {
    return DecodeRoomPayload(frame.data() + 4, frame.size() - 4, out, error);
}

TEST(RoomWireReuseTest, AKeptMessageDecodesAsAFreshOneWhateverItHeld) {
    // The shapes differ in field count, in the kind at the same position and in nesting depth, so
    // leftovers from one would show in the next.
    const std::vector<RoomMessage> shapes = {
        EveryKind(),
        RoomMessage{RoomOp::Ping, {}},
        RoomMessage{RoomOp::StreamIn, {std::int32_t{2}, std::int32_t{9}, std::int32_t{1},
                                       RoomArray{RoomVector{1, 2, 3}, std::int32_t{4}, true, 0.5f}}},
        RoomMessage{RoomOp::StreamIn, {std::string("x"), RoomArray{std::string("a long text in an array item")}}},
        RoomMessage{RoomOp::Call, {RoomArray{RoomArray{RoomArray{std::int32_t{1}}}, std::string("y")},
                                   std::vector<std::uint8_t>{}}},
        RoomMessage{RoomOp::Call, {std::int32_t{1}, std::string(), RoomArray{}}},
    };
    for (std::size_t before = 0; before < shapes.size(); ++before) {
        for (std::size_t next = 0; next < shapes.size(); ++next) {
            // A new kept message for each ordered pair, 36 in all including a shape followed by
            // itself, so a failure names exactly the two shapes involved.
            RoomMessage kept;
            std::string error;
            ASSERT_TRUE(Decode(EncodeRoomFrame(shapes[before]), kept, error));
            ASSERT_TRUE(Decode(EncodeRoomFrame(shapes[next]), kept, error)) << error;
            EXPECT_EQ(kept, shapes[next]) << before << " then " << next;
        }
    }
}

TEST(RoomWireReuseTest, CorruptedFramesDecodeIntoAKeptMessageAsIntoAFreshOne) {
    const auto good = EncodeRoomFrame(EveryKind());
    std::mt19937 random(11);
    RoomMessage kept;
    for (int round = 0; round < 3000; ++round) {
        auto f = good;
        const int flips = 1 + round % 4;
        // Positions start at 4 because Decode ignores the length bytes. One to four bytes are
        // overwritten, and a random byte may equal the old one, so some frames can still be good.
        for (int i = 0; i < flips; ++i) f[4 + random() % (f.size() - 4)] = static_cast<std::uint8_t>(random());
        if (round % 5 == 0) {   // now and then a good frame in between, so the kept storage changes shape
            std::string error;
            ASSERT_TRUE(Decode(good, kept, error));
        }
        RoomMessage fresh;
        std::string freshError, keptError;
        const bool freshOk = Decode(f, fresh, freshError);
        const bool keptOk = Decode(f, kept, keptError);
        // Success and error text must agree too, whether or not the frame is refused. In rounds
        // without a good frame, kept still holds what the previous corrupted one left.
        ASSERT_EQ(keptOk, freshOk) << round;
        EXPECT_EQ(keptError, freshError) << round;
        // Bytes, not values: a NaN never equals itself. A refused frame leaves the same part read.
        EXPECT_EQ(EncodeRoomFrame(kept), EncodeRoomFrame(fresh)) << round;
    }
}

TEST(RoomWireReuseTest, AKeptMessageAndBufferEncodeAndDecodeWithoutAllocating) {
    RoomMessage message = EveryKind();
    message.fields.pop_back();   // a property table is decoded afresh each time
    std::vector<std::uint8_t> frame;
    RoomMessage kept;
    std::string error;
    // One encode and decode through the same three objects. Clearing the vector keeps its
    // capacity, and the changing number shows that each decode really replaced the old value.
    auto once = [&](int i) {
        std::get<std::int32_t>(message.fields[2].v) = i;
        frame.clear();
        AppendRoomFrame(message, frame);
        return Decode(frame, kept, error);
    };
    // Ten warm-up rounds let the frame buffer and the kept message grow before counting starts.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(once(i));
    const long long before = AllocationProbe::TotalAllocations();
    bool ok = true;
    // A plain flag keeps the assertion macros out of the counted stretch. once(i) stands on the
    // left so that it still runs after an earlier failure.
    for (int i = 0; i < 300; ++i) ok = once(i) && ok;
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_TRUE(ok);
    // The last round wrote 299, so a stale message would be noticed here.
    EXPECT_EQ(kept.At<std::int32_t>(2), 299);
}

} // namespace
