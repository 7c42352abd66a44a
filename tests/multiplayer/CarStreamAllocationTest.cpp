// The car's state messages on kept buffers, as the room client sends and reads them: once
// warm, writing, encoding, decoding and reading them allocates nothing, frame after frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NetworkCarFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomView.h"
#include "platform/RoomWire.h"
#include "support/AllocationProbe.h"

namespace {

using CarStreamAllocationTest = NetworkCarFixture;

// Two cars of player 2 stand ten units apart, and the state of the first is sent through the whole
// wire path into the second. Every buffer on that path is owned by the test and kept between
// rounds.
TEST_F(CarStreamAllocationTest, MessagesOnKeptBuffersAllocateNothingOnceWarm) {
    AddPlayer(2);
    NetworkRigidbody* writer = MakeCar(2, 2001, false);
    NetworkRigidbody* reader = MakeCar(2, 2002, false, {10, 0.5f, 0});
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(reader, nullptr);
    Step();

    platform::RoomStream out(true);
    platform::RoomStream in(false);
    // The fourth field starts as an empty array and is the slot that the writer's items are
    // swapped into for encoding.
    platform::RoomMessage sent{platform::RoomOp::StreamIn,
                               {std::int32_t{2}, std::int32_t{2001}, std::int32_t{1}, platform::RoomArray{}}};
    platform::RoomMessage received;
    std::vector<std::uint8_t> frame;
    std::string error;
    bool ok = true;
    auto message = [&] {
        out.StartWriting();
        writer->OnStateStream(out);
        auto& items = std::get<platform::RoomArray>(sent.fields[3].v);
        // The items are lent to the message by a swap, not a copy, and the second swap after
        // encoding returns them, so that the next round writes into the same storage.
        out.SwapItems(items);
        frame.clear();
        platform::AppendRoomFrame(sent, frame);
        out.SwapItems(items);
        // Four bytes precede the payload in a frame and are skipped here. The decode stands left
        // of && so that it still runs after an earlier failure, while ok stays false.
        ok = platform::DecodeRoomPayload(frame.data() + 4, frame.size() - 4, received, error) && ok;
        auto& arrived = std::get<platform::RoomArray>(received.fields[3].v);
        in.StartReading(arrived, 2);
        reader->OnStateStream(in);
        in.SwapItems(arrived);
        Step();
    };
    for (int i = 0; i < 250; ++i) message();   // warm-up: the cars settle, their lights start up

    const long long before = AllocationProbe::TotalAllocations();
    // The count covers Step() too, so the frames between messages may not allocate either.
    for (int i = 0; i < 300; ++i) message();
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(out.Items().size(), 11u);
    EXPECT_FALSE(in.Mismatched());
    EXPECT_TRUE(reader->m_HasState);
    const engine::Vector3 at = writer->gameObject()->transform()->position();
    EXPECT_NEAR((reader->m_State.pos - at).magnitude(), 0.0f, 0.05f);   // the last message was read
}

} // namespace
