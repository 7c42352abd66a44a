// Packed rotations and inputs of the state samples: quantised when recorded, kept as read
// when saved again.
#include <gtest/gtest.h>

#include "multiplayer/DataCompressor.h"
#include "core/BinaryIO.h"
#include "replay/StateActions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks how state samples pack a rotation, and for cars also the inputs, into one 32-bit word
// with a byte per component. RoundTrip() writes an action, reads it into a new one and returns
// that, optionally handing back the bytes so that a second save can be compared with the first.
// Packing loses precision, so the tests cover the values that come back, the reuse of the packed
// word while nothing changes, and fresh packing once a field does.
template <class T>
T RoundTrip(const T& action, Bytes* written = nullptr) {
    BinaryWriter w;
    action.Write(w);
    if (written) *written = w.Data();
    BinaryReader r(w.Data());
    // Write() puts a two-byte type id in front that Read() does not consume. Without this step
    // every field would be read two bytes too early.
    r.ReadUInt16();
    T read;
    read.Read(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    return read;
}

TEST(CarStateActionTest, ReadBackHoldsTheQuantisedValues) {
    CarStateAction car;
    car.CarId = 4;
    car.Position = {1.5f, -2.0f, 300.25f};
    car.Rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    car.MotorInput = 0.5f;
    car.SteerInput = 0.0f;
    car.BrakeInput = 1.0f;
    car.HandbrakeInput = 0.0f;
    const CarStateAction read = RoundTrip(car);
    EXPECT_EQ(read.CarId, 4);
    EXPECT_EQ(read.Position.z, 300.25f);
    // 0.5 * 255 is 127.5 and is cut to 127, so a half input comes back slightly smaller.
    EXPECT_EQ(read.MotorInput, 127.0f / 255.0f);
    // Steering runs from -1 to 1 and is shifted to 0..1 before packing. Zero lands on 127 and
    // returns as -1/255, not as zero.
    EXPECT_EQ(read.SteerInput, 127.0f / 255.0f * 2.0f - 1.0f);
    EXPECT_EQ(read.BrakeInput, 1.0f);
    EXPECT_EQ(read.Rotation.w, 1.0f);
    EXPECT_NEAR(read.Rotation.x, -1.0f / 255.0f, 1e-7f);
    EXPECT_EQ(car.PackedInputs(), DataCompressor::MakeInt(127, 127, 255, 0));
    // The zero components x, y and z each become 0x7F, and w = 1 becomes 0xFF in the lowest byte.
    EXPECT_EQ(car.PackedRotation(), static_cast<std::int32_t>(0x7F7F7FFFu));
}

TEST(CarStateActionTest, EverySignedByteSurvivesASecondSave) {
    // All 256 byte values are tried because unpacking to float and cutting back to a byte could
    // land one step lower for some of them. Keeping the word as read avoids that drift.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const std::int32_t packed = DataCompressor::MakeInt(byte, byte, byte, byte);
        BinaryWriter w;
        w.WriteUInt16(3);
        w.WriteSingle(0.0f);
        w.WriteSingle(0.2f);
        w.WriteInt32(1);
        for (int i = 0; i < 3; ++i) w.WriteSingle(0.0f);
        w.WriteInt32(packed);
        w.WriteInt32(packed);
        BinaryReader r(w.Data());
        r.ReadUInt16();
        CarStateAction read;
        read.Read(r);
        ASSERT_TRUE(r.ok());
        BinaryWriter again;
        read.Write(again);
        EXPECT_EQ(again.Data(), w.Data()) << "byte " << b;
        // A copy carries the packed form too.
        BinaryWriter copied;
        // A copy that took over only the floats would have to pack them again and could differ.
        read.Copy()->Write(copied);
        EXPECT_EQ(copied.Data(), w.Data()) << "byte " << b;
    }
}

TEST(CarStateActionTest, ChangedValuesArePackedAfresh) {
    CarStateAction car;
    car.Rotation = {0.5f, 0.5f, 0.5f, 0.5f};
    car.SteerInput = -1.0f;
    CarStateAction read = RoundTrip(car);
    read.SteerInput = 1.0f;
    read.Rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    // Steering moved from -1 to 1, so its byte must go from 0 to 255; the word kept from the read
    // no longer applies.
    EXPECT_EQ(read.PackedInputs(), DataCompressor::MakeInt(0, 255, 0, 0));
    EXPECT_EQ(read.PackedRotation(), static_cast<std::int32_t>(0x7F7F7FFFu));
}

TEST(BallStateActionTest, RecordRoundTripsWithPackedRotation) {
    BallStateAction ball;
    ball.TimeStart = 3.0f;
    ball.TimeEnd = 3.2f;
    ball.Position = {0.0f, 1.0f, 2.0f};
    ball.Rotation = {1.0f, -1.0f, 0.0f, 0.0f};
    ball.WindActive = true;
    Bytes bytes;
    const BallStateAction read = RoundTrip(ball, &bytes);
    // Type id 2, two times 8, position 12, packed rotation 4 and the wind flag 1 make 27.
    EXPECT_EQ(bytes.size(), 27u);
    // The ends of the range, 1 and -1, map to 255 and 0 and so return exactly. The two zero
    // components would not.
    EXPECT_EQ(read.Rotation.x, 1.0f);
    EXPECT_EQ(read.Rotation.y, -1.0f);
    EXPECT_TRUE(read.WindActive);
    EXPECT_EQ(read.TimeEnd, 3.2f);
    Bytes again;
    RoundTrip(read, &again);
    EXPECT_EQ(again, bytes);
}

TEST(BallHitActionTest, DebugTextNamesCarAndVelocity) {
    BallHitAction hit;
    hit.TimeStart = 2.0f;
    hit.TimeEnd = 2.0f;
    hit.CarId = 5;
    hit.Vel = {1.0f, 2.5f, -3.0f};
    EXPECT_EQ(hit.WriteDebug(),
              "BallHitAction TypeId == 1 : TimeStart == 2, TimeEnd == 2, CarId 5, Vel (1.0, 2.5, -3.0)\n");
}

} // namespace
