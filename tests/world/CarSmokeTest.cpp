/*
 * Checks the smoke show of a car: a palette of colours is run through over a given time and then
 * back again, after which the car's own smoke colour returns. The first fixture drives one car
 * directly, either through the local request or through the call that carries a serialized
 * palette, and reads the colour from the car's visuals after a counted number of frames. The
 * second fixture joins two clients to one in-process hub and checks who may start a show on whose
 * car. Both fixtures write the stored palette key before making a car, because that store outlives
 * a single test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "car/vehicle/CarVisuals.h"
#include "core/Base64Bytes.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "support/EngineFixture.h"
#include "world/CarSmoke.h"

using engine::Color;
using engine::GameObject;

namespace {

// A power of two, so a float or double holds it exactly and frame times add up without rounding.
// That lets the tests count frames as seconds, 64 to one, and compare a show's clock with
// EXPECT_EQ.
constexpr double kFrame = 1.0 / 64.0;
// Four different channel values, so that a swapped channel or a palette colour is not mistaken for
// the car's own colour.
const Color kOwn(0.2f, 0.3f, 0.4f, 1.0f);

// Straight interpolation over all four channels, alpha included. The factor is not clamped, so
// callers pass 0 to 1.
Color Mix(Color a, Color b, float f) {
    return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

// The tolerance absorbs float rounding in the interpolation. The label matters because one test
// calls this many times and the reported line is in here.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

bool Finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

// Gives the same byte form that a remote request carries, so the tests can hand any palette, even
// a broken one, to the RPC entry point.
std::vector<std::uint8_t> Bytes(const std::vector<Color>& palette) { return *ZDUtiles::Serialize(&palette); }

class CarSmokeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Written before the car exists, so a palette stored by an earlier test cannot leak into
        // this one.
        EncryptedPlayerPrefs::SetString(CarSmoke::kPrefKey, "");
        smoke = MakeCar("Car", true);
        RunFrames(1, kFrame);
    }
    CarSmoke* MakeCar(const char* name, bool visuals) {
        GameObject* car = GameObject::Create(name);
        // The visuals and their colour are in place before CarSmoke is added, so the component
        // finds them from its first frame on. With visuals false the car has none, which is the
        // case that gets logged.
        if (visuals) car->AddComponent<CarVisuals>()->smokeColor = kOwn;
        return car->AddComponent<CarSmoke>();
    }
    Color Smoke() const { return smoke->GetComponent<CarVisuals>()->smokeColor; }
    DebugLogCapture debugLog;
    CarSmoke* smoke = nullptr;
};

// Five colours make four segments, so a 4 s show spends exactly 1 s on each and the expected
// colours can be read off the palette index.
TEST_F(CarSmokeTest, TheDefaultShowRunsThroughThePaletteAndBack) {
    const auto palette = CarSmoke::DefaultColors();
    ASSERT_EQ(palette.size(), 5u);
    ExpectColor(palette[0], Color(77 / 255.0f, 210 / 255.0f, 0.0f, 192 / 255.0f), "first default colour");
    smoke->ApplySmoke(4.0f);
    EXPECT_TRUE(smoke->process);
    // 96 frames of 1/64 s are 1.5 s: segment 1 is half done, hence the even mix of colours 1 and
    // 2.
    RunFrames(96, kFrame);    // 1.5 s
    ExpectColor(Smoke(), Mix(palette[1], palette[2], 0.5f), "at 1.5 s");
    RunFrames(160, kFrame);   // 4 s
    ExpectColor(Smoke(), palette[4], "at 4 s");
    // Reaching the end costs one frame in which only the direction flips. Every later time in this
    // test is therefore one frame behind the plain sum.
    RunFrames(1, kFrame);     // the turn: unchanged
    ExpectColor(Smoke(), palette[4], "the turn");
    EXPECT_FALSE(smoke->fadeIn);
    RunFrames(64, kFrame);    // back to 3 s
    ExpectColor(Smoke(), palette[3], "at 3 s backwards");
    // Frames so far: 96 + 160 + 1 + 64 + 192 = 513, that is 8 s and one frame. The show is back at
    // its first colour but still counts as running; the next frame ends it and restores the car's
    // colour.
    RunFrames(192, kFrame);   // back at 0: 8 s and a frame
    ExpectColor(Smoke(), palette[0], "8 s and a frame");
    EXPECT_TRUE(smoke->process);
    RunFrames(1, kFrame);
    ExpectColor(Smoke(), kOwn, "two frames after 8 s");
    EXPECT_FALSE(smoke->process);
}

TEST_F(CarSmokeTest, ASecondRequestKeepsTheShowButItsPaletteReplacesAtOnce) {
    smoke->ApplySmoke(4.0f);
    RunFrames(32, kFrame);
    const std::vector<Color> two = {Color(0, 0, 0, 1), Color(1, 1, 1, 1)};
    const auto bytes = Bytes(two);
    // The length of 1 s sent here must be ignored, since a show is already running, while the
    // palette takes effect without restarting the clock.
    smoke->ApplySmokeRPC(1.0f, std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(smoke->totalTime, 4.0f);
    EXPECT_EQ(smoke->smokeTime, 0.5f);
    // Two colours make one segment over the whole 4 s. At 1 s the mix is 1/4, which between black
    // and white gives 0.25 in each colour channel.
    RunFrames(32, kFrame);   // 1 s of 4 on a single segment
    ExpectColor(Smoke(), Color(0.25f, 0.25f, 0.25f, 1.0f), "new palette at 1 s");
}

// One colour makes no segment to fade along, so the show falls back to the car's own colour. It is
// sampled every quarter second during the first second of a 2 s show.
TEST_F(CarSmokeTest, OneColourShowsTheCarsOwnAndNoVisualsIsLoggedPerRequest) {
    const std::vector<Color> one = {Color(1, 0, 0, 1)};
    const auto bytes = Bytes(one);
    smoke->ApplySmokeRPC(2.0f, std::span<const std::uint8_t>(bytes));
    for (int i = 0; i < 4; ++i) {
        RunFrames(16, kFrame);
        ExpectColor(Smoke(), kOwn, "one colour");
    }
    CarSmoke* bare = MakeCar("Bare", false);
    RunFrames(1, kFrame);
    bare->ApplySmoke(1.0f);
    bare->ApplySmoke(1.0f);
    // Two requests, two log lines: the missing visuals are reported on each request and no show is
    // started.
    EXPECT_EQ(debugLog.CountExact("CarVisual is null"), 2u);
    EXPECT_FALSE(bare->process);
}

// Walks the stored value through its outcomes. The result of LoadColors can be empty, which is not
// the same as the default palette: an unreadable value gives no palette at all.
TEST_F(CarSmokeTest, TheStoredPaletteLoadsOrGivesTheDefaultOrNothing) {
    EXPECT_EQ(CarSmoke::LoadColors(), CarSmoke::DefaultColors()) << "empty";
    const std::vector<Color> three = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    EncryptedPlayerPrefs::SetString(CarSmoke::kPrefKey, Base64Bytes::Encode(Bytes(three)));
    EXPECT_EQ(CarSmoke::LoadColors(), three) << "valid";
    EncryptedPlayerPrefs::SetString(CarSmoke::kPrefKey, "@@ not base64 @@");
    // Cleared so that the count below covers this one load only.
    debugLog.Clear();
    EXPECT_FALSE(CarSmoke::LoadColors()) << "garbage";
    EXPECT_EQ(debugLog.Count(engine::LogType::Exception), 1);
    // With no palette a show keeps the car's own colour.
    smoke->ApplySmoke(1.0f);
    // Half a second into a 1 s show, where any palette in use would be visible.
    RunFrames(32, kFrame);
    ExpectColor(Smoke(), kOwn, "no palette");
    // A stored palette with a NaN channel is dropped whole.
    const std::vector<Color> bad = {Color(1, 0, 0, 1), Color(std::nanf(""), 0, 0, 1)};
    EncryptedPlayerPrefs::SetString(CarSmoke::kPrefKey, Base64Bytes::Encode(Bytes(bad)));
    EXPECT_FALSE(CarSmoke::LoadColors());
}

// Request lengths and palettes may come from another player, so each odd value must either be
// refused at the start or run to a normal end. Every case gets its own car and ends on the same
// check: finite colours, show over, own colour back.
TEST_F(CarSmokeTest, UncheckedLengthsAndPalettesNeverColourNaNNorStickTheShow) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float t;
        std::vector<Color> palette;   // empty: none sent
        // A frame length of 0 keeps the show's clock at 0, the moment at which a zero-length
        // segment would turn into 0 divided by 0.
        double frame;
        bool starts;
    };
    const std::vector<Color> nanPalette = {Color(1, 0, 0, 1), Color(nan, 0, 0, 1), Color(0, 0, 1, 1)};
    const std::vector<Color> infPalette = {Color(1, 0, 0, 1), Color(0, -inf, 0, 1)};
    // 1e-45f is the smallest positive float. It is greater than zero, so the show starts, yet a
    // quarter of it for each of the four default segments rounds to 0. The plain 0 is refused
    // instead.
    const Case cases[] = {
        {"t NaN", nan, {}, kFrame, false},
        {"t infinite", inf, {}, kFrame, false},
        {"t negative", -1.0f, {}, kFrame, false},
        {"t 0, paused", 0.0f, {}, 0.0, false},
        {"t 1e-45, paused", 1e-45f, {}, 0.0, true},
        {"palette with NaN", 1.0f, nanPalette, kFrame, true},
        {"palette with infinity", 1.0f, infPalette, kFrame, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarSmoke* car = MakeCar("Case", true);
        RunFrames(1, kFrame);
        debugLog.Clear();
        if (c.palette.empty()) {
            car->ApplySmoke(c.t);
        } else {
            const auto bytes = Bytes(c.palette);
            car->ApplySmokeRPC(c.t, std::span<const std::uint8_t>(bytes));
        }
        EXPECT_EQ(car->process, c.starts);
        const bool logged = debugLog.Errors() > 0;
        // An error is expected either for a refused length or for a bad palette. The tiny but
        // valid length must start without one.
        EXPECT_EQ(logged, !c.starts || !c.palette.empty());
        if (!c.palette.empty()) {
            // One bad channel discards the good colours too; the show then runs on the default
            // palette instead of a repaired one.
            EXPECT_EQ(car->colors, CarSmoke::DefaultColors()) << "dropped whole";
        }
        CarVisuals* v = car->GetComponent<CarVisuals>();
        // The first frames use the case's own frame length, so the paused cases are seen while
        // time stands still.
        RunFrames(3, c.frame);
        EXPECT_TRUE(Finite(v->smokeColor));
        // 200 frames are 3.125 s, well beyond the 2 s and few frames that the longest show here, 1
        // s each way, can take.
        RunFrames(200, kFrame);
        EXPECT_FALSE(car->process) << "no stuck show";
        ExpectColor(v->smokeColor, kOwn, "ends on its own colour");
        engine::DestroyImmediate(car->gameObject());
    }
}

// Calls the colour function directly, with total length before elapsed time, to reach the edges
// without a running show: a segment length that underflows to zero, a time beyond the end (5 s of
// 4) and an empty palette.
TEST_F(CarSmokeTest, ATooShortSegmentShowsItsFirstColour) {
    const auto palette = CarSmoke::DefaultColors();
    ExpectColor(CarSmoke::ColorAt(palette, 1e-45f, 0.0f, kOwn), palette[0], "underflowed segment");
    ExpectColor(CarSmoke::ColorAt(palette, 4.0f, 5.0f, kOwn), kOwn, "past the end");
    ExpectColor(CarSmoke::ColorAt({}, 4.0f, 1.0f, kOwn), kOwn, "no colours");
}

// Two players on an in-process room hub, each with the owner's car and its copy.
class CarSmokeRoomTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EncryptedPlayerPrefs::SetString(CarSmoke::kPrefKey, "");
        // The hub comes first because each client is built on its connector.
        hub = std::make_unique<platform::RoomHub>();
        for (auto* c : {&a, &b}) {
            *c = std::make_unique<platform::RoomClient>(hub->Connector());
            (*c)->ConnectToRegion("eu");
        }
        // Connecting, creating and joining complete only while the clients are serviced, so each
        // request is given some rounds before the next one relies on it.
        Step();
        a->CreateRoom("r", {});
        Step();
        b->JoinRoom("r");
        Step();
        ASSERT_TRUE(b->InRoom());
        // Made once both clients are in the room. Each car is bound to its own client, and the
        // shared view id makes them two sides of the same car.
        mine = Car(*a, "mine");
        copy = Car(*b, "copy");
        RunFrames(1, kFrame);
    }
    void TearDown() override {
        // The cars go first because they hold plain pointers to the clients, and the clients go
        // before the hub they are connected to. The cars are still null if SetUp stopped at its
        // assertion.
        for (CarSmoke* car : {mine, copy})
            if (car) engine::DestroyImmediate(car->gameObject());
        a.reset();
        b.reset();
        hub.reset();
        EngineFixture::TearDown();
    }
    // A round is one frame followed by servicing both clients. Messages need rounds to travel, so
    // a test must step between a call and its check on the other side.
    void Step(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, kFrame);
            a->Service();
            b->Service();
        }
    }
    CarSmoke* Car(platform::RoomClient& client, const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* view = go->AddComponent<platform::NetworkView>();
        view->view.viewId = 1001;
        // The owner is player a on both sides, also for the copy that lives on b's client. That is
        // what makes b a stranger to this car.
        view->view.ownerActor = a->LocalPlayer().actor;
        view->SetClient(&client);
        go->AddComponent<CarVisuals>()->smokeColor = kOwn;
        auto* smoke = go->AddComponent<CarSmoke>();
        smoke->roomClient = &client;
        return smoke;
    }
    DebugLogCapture debugLog;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> a, b;
    CarSmoke* mine = nullptr;
    CarSmoke* copy = nullptr;
};

TEST_F(CarSmokeRoomTest, TheOwnersShowRunsOnBothSidesAndOthersAreRefused) {
    copy->ApplySmoke(2.0f);     // another player's car: nothing
    Step();
    EXPECT_FALSE(mine->process);
    EXPECT_FALSE(copy->process);
    mine->ApplySmoke(2.0f);
    // Two rounds let the call reach the other client, and are far too short for the show to end.
    Step(2);
    EXPECT_TRUE(mine->process);
    EXPECT_TRUE(copy->process);
    EXPECT_EQ(copy->totalTime, 2.0f);
    EXPECT_EQ(copy->colors, CarSmoke::DefaultColors());
    // 300 frames are about 4.7 s, enough for 2 s forward, 2 s back and the extra frames at the
    // turn and the end.
    Step(300);
    EXPECT_FALSE(mine->process);
    EXPECT_FALSE(copy->process);
    // A player calling on a car that is not theirs is refused on every side.
    debugLog.Clear();
    // The arguments follow the order of the RPC: length first, then the palette bytes.
    platform::RoomArray args{2.0f, Bytes(CarSmoke::DefaultColors())};
    // Goes past ApplySmoke and its own ownership check, so the refusal has to come from the
    // receiving side. With target All both cars get the call, hence two log lines.
    b->Call(copy->GetComponent<platform::NetworkView>()->view, CarSmoke::kCall, platform::RoomClient::Target::All, args);
    Step(2);
    EXPECT_FALSE(mine->process);
    EXPECT_FALSE(copy->process);
    EXPECT_EQ(debugLog.CountContaining("refused"), 2);
}

} // namespace
