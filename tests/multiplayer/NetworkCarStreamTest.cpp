// The car's state stream: what the owner writes and what a reader accepts, skips or drops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NetworkCarFixture.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/DataCompressor.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "replay/StateActions.h"

namespace {

// Type ids of the recorded actions that TypeCount looks for in the session's list.
constexpr std::uint16_t kNosOn = 9, kNosOff = 11, kJump = 17;

// Feeds messages by hand to a car made as not mine for player 2, so no room service or second
// client is needed.
class CarStream : public NetworkCarFixture {
protected:
    void SetUp() override {
        NetworkCarFixture::SetUp();
        AddPlayer(2);
        car = MakeCar(2, 2001, false);
        ASSERT_NE(car, nullptr);
        Step();
    }
    // The car handles the message inside this call, so its effects can be checked without running
    // a frame.
    void Read(const CarMessage& m) {
        platform::RoomStream stream(m.Items(), 2);
        car->OnStateStream(stream);
    }
    NetworkRigidbody* car = nullptr;
};

TEST_F(CarStream, TheOwnerWritesElevenItemsAndCountsOnFromOne) {
    // Gives the view to the local client, because writing the stream is the owner's part.
    car->gameObject()->GetComponent<platform::NetworkView>()->view.ownerActor = offline->LocalPlayer().actor;
    const engine::Quaternion rot = engine::Quaternion::Euler(10, 80, -5);
    car->gameObject()->transform()->SetPositionAndRotation({4, 1.5f, -3}, rot);
    car->rigidbody()->SetVelocity({7, 0, 2});
    car->rigidbody()->SetAngularVelocity({0, 0.5f, 0});
    car->NosUsed = true;
    car->isJumping = true;
    car->carControl->gearInput = 3;
    // Out of range inputs saturate: a wrapped byte would read as the opposite input.
    car->carControl->motorInput = 1.5f;
    car->carControl->steerInput = -2.0f;
    car->carControl->brakeInput = 0.25f;
    car->carControl->handbrakeInput = -1.0f;
    // Lights and horn are switched on to show that the message still holds eleven items.
    car->carControl->SetLightsOn(true);
    car->carControl->honkHorn = true;
    session->currentTime = 12.5f;

    // Nothing changes between the two writes, so the counter alone differs: 1, then 2.
    for (int expected : {1, 2}) {
        platform::RoomStream out(true);
        car->OnStateStream(out);
        const auto& items = out.Items();
        ASSERT_EQ(items.size(), 11u);   // no switches travel
        EXPECT_EQ(*items[0].Get<platform::RoomVector>(), (platform::RoomVector{4, 1.5f, -3}));
        EXPECT_EQ(*items[1].Get<platform::RoomVector>(), (platform::RoomVector{7, 0, 2}));
        // Compared with the transform's own rotation instead of rot, so a rounding when it was set
        // cannot fail the test.
        EXPECT_EQ(*items[2].Get<std::int32_t>(), DataCompressor::Compress(car->gameObject()->transform()->rotation()));
        EXPECT_EQ(*items[3].Get<platform::RoomVector>(), (platform::RoomVector{0, 0.5f, 0}));
        EXPECT_EQ(*items[4].Get<bool>(), true);
        EXPECT_EQ(*items[5].Get<std::int32_t>(), 3);
        // Motor 1.5 is held at 255, steer -2 and handbrake -1 at 0, while brake 0.25 is in range
        // and goes through the normal compression.
        EXPECT_EQ(*items[6].Get<std::int32_t>(), DataCompressor::MakeInt(255, 0, DataCompressor::Compress(0.25f), 0));
        EXPECT_EQ(*items[6].Get<std::int32_t>(), CarStateAction::PackInputs(1.5f, -2.0f, 0.25f, -1.0f));
        EXPECT_EQ(*items[7].Get<bool>(), true);
        EXPECT_EQ(*items[8].Get<bool>(), true);
        EXPECT_EQ(*items[9].Get<float>(), 12.5f);
        EXPECT_EQ(*items[10].Get<std::int32_t>(), expected);
    }
    EXPECT_EQ(car->m_msgCount, 2);
    EXPECT_EQ(car->lastMessageTime, 12.5f);
}

// Each case reads its earlier messages first, then checks one more against the state they left. A
// skipped message must change neither the pose nor the inputs, and the log tells which way it
// went.
TEST_F(CarStream, ReadingAcceptsSkipsAndKeepsTheStateWhole) {
    struct Case {
        const char* name;
        std::vector<CarMessage> before;
        CarMessage message;
        bool accepted;
    };
    CarMessage held;
    held.position = {1, 0, 1};
    held.clock = 10;
    held.counter = 5;
    held.motor = 1.0f;
    CarMessage older;   // a new owner counting from 1 with an older clock
    older.position = {2, 0, 2};
    older.clock = 3;
    older.counter = 1;
    // Has neither clock nor counter, so whether it is taken depends on what the car already holds.
    CarMessage nine;
    nine.position = {3, 0, 3};
    nine.motor = 0.0f;
    nine.brake = 1.0f;
    nine.items = 9;
    // Copied from the nine-item message, so the item count must be put back to 11 or the new clock
    // and counter would be cut off again.
    CarMessage zeroNewer = nine;   // counter 0 but a clock ahead of the held one after counter 0
    zeroNewer.items = 11;
    zeroNewer.clock = 20;
    zeroNewer.counter = 0;
    CarMessage zeroHeld = held;
    zeroHeld.counter = 0;
    zeroHeld.clock = 1;

    // A counter of 1 wins even with clock 3 against the held 10. With counter 0 on both sides the
    // clock decides: 20 after 1 is taken, 1 after 20 is skipped.
    const std::vector<Case> cases = {
        {"counter 1 with an older clock", {held}, older, true},
        {"nine items after a counter", {held}, nine, false},
        {"nine items with no state", {}, nine, true},
        {"counter 0, newer clock, after counter 0", {zeroHeld}, zeroNewer, true},
        {"counter 0, older clock, after counter 0", {zeroNewer}, zeroHeld, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one car, so it is put back to having read nothing. Otherwise the last
        // counter of one case would decide the next.
        car->m_HasState = car->m_HasPrevState = false;
        car->m_lastMsg = 0;
        car->lastCarInput = {};
        session->currentTime = 30.0f;
        for (const auto& m : c.before) Read(m);
        const NetworkRigidbody::State before = car->m_State;
        // Kept for the skipped cases: nine brings motor 0 and brake 1, and the car must end with
        // the held message's motor and brake.
        const NetworkRigidbody::CarInput inputsBefore = car->lastCarInput;
        log.Clear();
        Read(c.message);
        EXPECT_EQ(log.Has("skip package"), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(car->m_State.pos, c.message.position);
            // Without a clock in the message the session's own time, 30, stands in for it, and a
            // missing counter is stored as 0.
            EXPECT_EQ(car->m_State.timestampSrv, c.message.items > 9 ? c.message.clock : 30.0);
            EXPECT_EQ(car->m_lastMsg, c.message.items > 10 ? c.message.counter : 0);
            // Sent through the same compression as the stream, since a byte cannot hold each float
            // exactly.
            EXPECT_EQ(car->lastCarInput.brakeInput, DataCompressor::DecompressFloat(DataCompressor::Compress(c.message.brake)));
        } else {
            EXPECT_EQ(car->m_State.pos, before.pos);
            EXPECT_EQ(car->m_State.timestampSrv, before.timestampSrv);
            // The held inputs are written back over the skipped message's.
            EXPECT_EQ(car->carControl->motorInput, inputsBefore.motorInput);
            EXPECT_EQ(car->carControl->brakeInput, inputsBefore.brakeInput);
        }
        EXPECT_TRUE(car->m_HasState);
    }
}

TEST_F(CarStream, TheClockCorrectionComesFromTheLastTwoMessagesInDouble) {
    CarMessage a;
    a.clock = 100.0f;
    a.counter = 1;
    session->currentTime = 40.0f;
    Read(a);
    // One message gives no interval to compare, so the correction starts at zero.
    EXPECT_EQ(car->m_State.timestampCorrection, 0.0);
    CarMessage b = a;
    b.clock = 100.3f;
    b.counter = 2;
    session->currentTime = 40.1f;
    Read(b);
    // The sender's clock moved about 0.3 and the local one about 0.1, and half the difference
    // gives about 0.1. Each float is widened as stored because the comparison is exact, and 100.3f
    // is not the double 100.3.
    const double expected = ((static_cast<double>(100.3f) - static_cast<double>(100.0f)) -
                             (static_cast<double>(40.1f) - static_cast<double>(40.0f))) * 0.5;
    EXPECT_EQ(car->m_State.timestampCorrection, expected);
    // After the read, the previous state already carries the second message's clock, not the
    // first's.
    EXPECT_EQ(car->m_PrevState.timestampSrv, static_cast<double>(100.3f));
    EXPECT_EQ(car->m_State.timestampCln, static_cast<double>(40.1f));
}

// Repeats of the same flag must record nothing. Only a change of nitro, or a jump that starts,
// adds an action.
TEST_F(CarStream, NitroVisibilityAndJumpActOnEdgesOnly) {
    CarMessage m;
    m.clock = 5;
    int counter = 0;
    auto send = [&](bool nitro, bool jumping, bool visible = true) {
        m.nitro = nitro;
        m.jumping = jumping;
        m.visible = visible;
        // The clock stays at 5 throughout, so the rising counter alone marks each message as
        // newer.
        m.counter = ++counter;
        Read(m);
    };
    send(true, true);
    send(true, true);
    send(true, true);
    EXPECT_EQ(TypeCount(kNosOn), 1);
    EXPECT_EQ(TypeCount(kJump), 1);
    send(false, false);
    // The jump ended in the message before, so this is a second start. The end itself records no
    // action of this type.
    send(false, true);
    EXPECT_EQ(TypeCount(kNosOff), 1);
    EXPECT_EQ(TypeCount(kJump), 2);

    // A skipped message (nine items after counters) still brings its nitro and visibility.
    CarMessage nine = m;
    nine.items = 9;
    nine.nitro = true;
    nine.visible = false;
    nine.jumping = false;
    log.Clear();
    Read(nine);
    EXPECT_TRUE(log.Has("skip package"));
    // Nitro was off in the last accepted message, so this one is a new rising edge even though its
    // pose is skipped.
    EXPECT_EQ(TypeCount(kNosOn), 2);
    EXPECT_FALSE(car->visible);
    EXPECT_TRUE(car->isJumping);   // the skipped message leaves the jump state
}

TEST_F(CarStream, AMessageWithAnItemOfAnotherKindOrNotFiniteIsDroppedWhole) {
    CarMessage good;
    good.position = {1, 2, 3};
    good.clock = 4;
    good.counter = 1;
    good.motor = 1.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        platform::RoomArray items;
    };
    std::vector<Case> cases;
    // Swaps one item of an otherwise valid message, so that item alone can be the reason for the
    // drop.
    auto with = [&](std::size_t at, platform::RoomValue v) {
        platform::RoomArray items = good.Items();
        items[at] = std::move(v);
        return items;
    };
    cases.push_back({"position as an integer", with(0, std::int32_t{7})});
    cases.push_back({"counter as a float", with(10, 1.0f)});
    cases.push_back({"nitro as text", with(4, "yes")});
    cases.push_back({"velocity NaN", with(1, platform::RoomVector{nan, 0, 0})});
    cases.push_back({"angular velocity infinite", with(3, platform::RoomVector{0, inf, 0})});
    cases.push_back({"clock NaN", with(9, nan)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->m_HasState = false;
        // Marker values that differ from what the good message would leave, so a partly applied
        // message shows up in the checks below.
        car->lastMessageTime = -7.0f;
        car->carControl->motorInput = 0.0f;
        log.Clear();
        platform::RoomStream stream(c.items, 2);
        car->OnStateStream(stream);
        EXPECT_FALSE(car->m_HasState);
        EXPECT_EQ(car->lastMessageTime, -7.0f);
        EXPECT_EQ(car->carControl->motorInput, 0.0f);
        EXPECT_EQ(TypeCount(kNosOn), 0);
        // The log is cleared for each case, so this means one error per dropped message.
        EXPECT_EQ(log.Errors(), 1);
    }
    // The unchanged message goes to the same car last. Its acceptance shows that the cases fail by
    // their swapped item and that the drops do not block later messages.
    platform::RoomStream ok(good.Items(), 2);
    car->OnStateStream(ok);
    EXPECT_TRUE(car->m_HasState);
    EXPECT_EQ(car->carControl->motorInput, 1.0f);
}

} // namespace
