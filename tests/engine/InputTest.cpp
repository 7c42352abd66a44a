/*
 * Drives the static Input state the way a platform layer would, through its Set and Add calls, and
 * checks what the getters then report. Most tests follow one path: feed values, call Frame() to
 * publish them, then read, since a read before Frame() still shows the previous state. Keys,
 * buttons, axes, touches and the mouse position stay until they are fed again, while press and
 * release edges, scroll and typed text last a single frame. The multi-touch and gyroscope switches
 * act at once, without a new frame. All of this state is process-wide, so the fixture resets it
 * around each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/LogCapture.h"
#include "engine/Input.h"

using engine::Input;
using engine::KeyCode;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Resetting before as well as after keeps out state left by tests that do not use this
    // fixture, and leaves none behind for them.
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
    static void Frame() { Input::BeginFrame(); }
};

// Bundles the three reads of one key so that a single comparison checks the whole combination; the
// braces in the tests are in the order held, down, up.
struct KeyRead {
    bool held, down, up;
    bool operator==(const KeyRead&) const = default;
};

KeyRead Read(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

} // namespace

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    Input::SetKey(KeyCode::Space, true);
    EXPECT_EQ(Read(KeyCode::Space), (KeyRead{false, false, false})) << "visible only from the next frame";
    Frame();
    EXPECT_EQ(Read(KeyCode::Space), (KeyRead{true, true, false}));
    Input::SetKey(KeyCode::Space, true);   // repeated reports are no new press
    Frame();
    EXPECT_EQ(Read(KeyCode::Space), (KeyRead{true, false, false}));
    Input::SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_EQ(Read(KeyCode::Space), (KeyRead{false, false, true}));
    Frame();
    EXPECT_EQ(Read(KeyCode::Space), (KeyRead{false, false, false}));
}

// Both changes fall between two frames, so the key ends up not held, yet the press and the release
// must still be reported. Comparing only the state at frame borders would lose the tap.
TEST_F(InputTest, TapBetweenFramesGivesBothEdgesOnce) {
    Input::SetKey(KeyCode::A, true);
    Input::SetKey(KeyCode::A, false);
    Frame();
    EXPECT_EQ(Read(KeyCode::A), (KeyRead{false, true, true}));
    Frame();
    EXPECT_EQ(Read(KeyCode::A), (KeyRead{false, false, false}));
}

TEST_F(InputTest, EveryKeyCodeKeepsItsOwnEdgesWhileOthersChange) {
    // Patterns over the whole range: lone keys, neighbours, the first and the last code.
    const auto& codes = engine::AllKeyCodes();
    // The loops below check nothing on an empty table, so a table that is too small has to fail
    // here first.
    ASSERT_GT(codes.size(), 3u);
    for (std::size_t stride : {1u, 2u, 3u, 7u, 11u}) {
        SCOPED_TRACE(stride);
        Input::ResetForTests();
        // Index 0 is a multiple of each stride and the second condition adds the last index, so
        // both ends of the range are pressed in each pattern. Stride 3, for example, presses 0, 3,
        // 6 and so on, plus the last code.
        auto pressed = [&](std::size_t i) { return i % stride == 0 || i + 1 == codes.size(); };
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (pressed(i)) Input::SetKey(codes[i], true);
        Frame();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // KeyCode::None is fed like the others but must never read as held, so it is taken out
            // of the expectation rather than out of the input.
            const bool on = pressed(i) && codes[i] != KeyCode::None;
            EXPECT_EQ(Read(codes[i]), (KeyRead{on, on, false})) << engine::KeyCodeName(codes[i]);
        }
        // Releasing just the even indices leaves held and released keys mixed. With stride 3,
        // index 6 is released and must read {false, false, true}, while index 3 stays down and
        // must read {true, false, false}.
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (pressed(i) && i % 2 == 0) Input::SetKey(codes[i], false);
        Frame();
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const bool was = pressed(i) && codes[i] != KeyCode::None;
            const bool released = was && i % 2 == 0;
            EXPECT_EQ(Read(codes[i]), (KeyRead{was && !released, false, released})) << engine::KeyCodeName(codes[i]);
        }
    }
}

TEST_F(InputTest, AnyKeyFollowsHeldKeysAndMouseButtons) {
    EXPECT_FALSE(Input::anyKey());
    // Mouse buttons and the Mouse key codes share one state: button 1 is fed by its index here and
    // read back as KeyCode::Mouse1 below. That is also why a mouse button counts for anyKey().
    Input::SetMouseButton(1, true);
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::SetMouseButton(1, false);
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, KeysByShortName) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"space", KeyCode::Space},          {"escape", KeyCode::Escape},      {"a", KeyCode::A},
        {"z", KeyCode::Z},                  {"1", KeyCode::Alpha1},           {"[1]", KeyCode::Keypad1},
        {"left shift", KeyCode::LeftShift}, {"right ctrl", KeyCode::RightControl}, {"up", KeyCode::UpArrow},
        {"left", KeyCode::LeftArrow},       {"return", KeyCode::Return},      {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},              {"f12", KeyCode::F12},            {"mouse 0", KeyCode::Mouse0},
        {"joystick button 19", KeyCode::JoystickButton19},
    };
    for (auto [name, code] : cases) {
        SCOPED_TRACE(name);
        // Without this reset the keys of earlier rows would still be held, and a name that
        // resolved to one of them would pass the GetKey check.
        Input::ResetForTests();
        Input::SetKey(code, true);
        Frame();
        EXPECT_TRUE(Input::GetKey(name));
        EXPECT_TRUE(Input::GetKeyDown(name));
        EXPECT_FALSE(Input::GetKeyUp(name));
    }
}

TEST_F(InputTest, UnknownKeyNameIsLoggedOnceAndReadsFalse) {
    LogCapture log;
    // Space is really held, so the false results below come from the failed name lookup and not
    // from a key that is up.
    Input::SetKey(KeyCode::Space, true);
    Frame();
    EXPECT_FALSE(Input::GetKey("Space"));   // short names are lower case
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_FALSE(Input::GetKey("warp drive"));
    // Three reads fail but two errors are expected: "Space" is reported once although it is asked
    // for twice, and "warp drive" adds the second.
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(InputTest, KeyCodeNamesRoundTripInEnumerationOrder) {
    const auto& codes = engine::AllKeyCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), KeyCode::None);
    std::set<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            // Strictly ascending values also rule out two entries with the same code.
            EXPECT_LT(static_cast<int>(codes[i - 1]), static_cast<int>(codes[i]));
        }
        std::string name = engine::KeyCodeName(codes[i]);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
        KeyCode back;
        // The assertion stops the test when the lookup fails, so `back` is not compared without
        // having been set.
        ASSERT_TRUE(engine::KeyCodeFromName(name, back)) << name;
        EXPECT_EQ(back, codes[i]);
    }
    EXPECT_STREQ(engine::KeyCodeName(KeyCode::LeftArrow), "LeftArrow");
    // A value that is no enumerator gives an empty string, not a null pointer; EXPECT_STREQ tells
    // the two apart.
    EXPECT_STREQ(engine::KeyCodeName(static_cast<KeyCode>(200)), "");
    KeyCode k;
    // The lookup is case-sensitive, so the lower-case form of a valid name is refused.
    EXPECT_FALSE(engine::KeyCodeFromName("leftarrow", k));
}

TEST_F(InputTest, ButtonsFedOrThroughTheirKeys) {
    // A button has two ways in: its state can be fed by name, as here, or it can follow the keys
    // bound to it, as "Jump" does.
    Input::SetButton("PC_L1", true);
    Input::SetKey(KeyCode::Space, true);   // "Jump" by default
    Frame();
    EXPECT_TRUE(Input::GetButton("PC_L1"));
    EXPECT_TRUE(Input::GetButtonDown("PC_L1"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // A button name that was never fed or bound simply reads false.
    EXPECT_FALSE(Input::GetButton("never heard of"));
    Frame();
    EXPECT_TRUE(Input::GetButton("PC_L1"));
    EXPECT_FALSE(Input::GetButtonDown("PC_L1"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    Input::SetButton("PC_L1", false);
    // The new list replaces the old one. Space is still held at this point, so "Jump" can read
    // false only if its former key was dropped.
    Input::SetButtonKeys("Jump", {KeyCode::J});
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("PC_L1"));
    EXPECT_FALSE(Input::GetButton("Jump")) << "space no longer jumps";
}

TEST_F(InputTest, AxesReportedAsFedAndFromTheirKeys) {
    Input::SetAxis("Android_Plus_X", -0.75f);
    // The optional third argument is the raw reading. When it is left out, as on the other axes
    // here, GetAxis and GetAxisRaw return the same value.
    Input::SetAxis("Joy1 Axis 3", 0.25f, 1.0f);
    Input::SetAxis("Mouse X", 3.5f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Android_Plus_X"), -0.75f);
    EXPECT_EQ(Input::GetAxisRaw("Android_Plus_X"), -0.75f);
    EXPECT_EQ(Input::GetAxis("Joy1 Axis 3"), 0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Joy1 Axis 3"), 1.0f);
    // Fed values are not clamped to the range -1 to 1, which mouse movement would exceed.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 3.5f);
    EXPECT_EQ(Input::GetAxis("VerticalMoga"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // Keys drive Horizontal; the stronger of keys and fed value wins; opposite keys cancel.
    Input::SetAxis("Horizontal", 0.5f);
    Input::SetKey(KeyCode::LeftArrow, true);
    Frame();
    // The left key gives -1, and its magnitude of 1 beats the fed 0.5. Once D is held too, the
    // keys sum to -1 + 1 = 0 and the fed 0.5 shows again.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    Input::SetKey(KeyCode::D, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    // The first key of the pair is the negative direction and the second the positive one, so E
    // alone reads 1.
    Input::SetAxisKeys("Sideways", {KeyCode::Q, KeyCode::E});
    Input::SetKey(KeyCode::E, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Sideways"), 1.0f);
}

TEST_F(InputTest, TouchesReportedAsFed) {
    engine::Touch first{3, {100.0f, 200.0f}, {5.0f, -2.0f}, 0.016f, 2, engine::TouchPhase::Moved};
    engine::Touch second{7, {640.0f, 360.0f}, {}, 0.0f, 1, engine::TouchPhase::Began};
    Input::SetTouches({first, second});
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0), first);
    EXPECT_EQ(Input::GetTouch(1), second);
    Frame();
    EXPECT_EQ(Input::touchCount(), 2) << "a touch stays until the feed changes it";

    // Takes effect without a new frame and hides the touches after the first; the first one keeps
    // its index and finger id.
    Input::SetMultiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    LogCapture log;
    // Index 1 was valid before multi-touch was switched off. An index outside the current count
    // returns a default Touch and logs an error, one for each of the two calls.
    EXPECT_EQ(Input::GetTouch(1), engine::Touch{});
    EXPECT_EQ(Input::GetTouch(-1), engine::Touch{});
    EXPECT_EQ(log.Errors(), 2);

    Input::SetTouches({});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MouseTextAndSensorsAsFed) {
    Input::SetMousePosition(12.5f, 700.0f);
    // Scroll and text accumulate within a frame: 1 + 2 reads as 3, and the backspace is appended
    // as a character instead of deleting the "b".
    Input::AddMouseScroll(0.0f, 1.0f);
    Input::AddMouseScroll(0.0f, 2.0f);
    Input::AddInputString("ab");
    Input::AddInputString("\b");
    Input::SetCompositionString("にほ");
    Input::SetAcceleration({0.1f, -0.9f, 0.2f});
    Input::SetJoystickNames({"Wireless Controller", ""});
    engine::GyroReadings gyro;
    gyro.rotationRateUnbiased = {0.3f, 0.0f, -0.26f};
    gyro.attitude = {0.0f, 0.7071f, 0.0f, 0.7071f};
    Input::SetGyroReadings(gyro);
    Frame();
    EXPECT_EQ(Input::mousePosition(), (engine::InputVector2{12.5f, 700.0f}));
    EXPECT_EQ(Input::mouseScrollDelta(), (engine::InputVector2{0.0f, 3.0f}));
    EXPECT_EQ(Input::inputString(), "ab\b");
    EXPECT_EQ(Input::compositionString(), "にほ");
    EXPECT_EQ(Input::acceleration(), (engine::InputVector3{0.1f, -0.9f, 0.2f}));
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Wireless Controller", ""}));

    // The gyroscope reads nothing until the game switches it on.
    EXPECT_FALSE(Input::gyro().enabled);
    EXPECT_EQ(Input::gyro().rotationRateUnbiased, engine::InputVector3{});
    // The readings fed earlier were kept while the gyroscope was off, so they show immediately,
    // without another feed or frame.
    Input::SetGyroEnabled(true);
    EXPECT_EQ(Input::gyro().rotationRateUnbiased, gyro.rotationRateUnbiased);
    EXPECT_EQ(Input::gyro().attitude, gyro.attitude);

    // Per-frame amounts are gone the next frame; positions stay.
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), engine::InputVector2{});
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mousePosition(), (engine::InputVector2{12.5f, 700.0f}));
    EXPECT_EQ(Input::compositionString(), "にほ");
}

TEST_F(InputTest, MouseButtonOutOfRangeIsLoggedAndFalse) {
    LogCapture log;
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    // The two errors counted below belong to the two mouse button reads, so this call must be
    // dropped without logging.
    Input::SetKey(static_cast<KeyCode>(100000), true);   // not a key: ignored
    Frame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(InputTest, AnAxisReadsItsSourceAxesScaledAndTheStrongestWins) {
    Input::SetAxisSources("VerticalMoga", {{"Joy1 Axis 2", -1.0f}});
    Input::SetAxisSources("Horizontal", {{"Joy1 Axis 1", 1.0f}});
    // Each row gives the fed stick values and key state, then the expected axes. In the third row
    // the vertical axis is -1 * -1 = 1, while the horizontal one has -0.3 from the stick and 1
    // from the key, so 1 wins.
    struct Case {
        float stickY, stickX;
        bool rightKey;
        float vertical, horizontal;
    } cases[] = {
        {0.0f, 0.0f, false, 0.0f, 0.0f},
        {0.6f, -0.3f, false, -0.6f, -0.3f},   // the pad's y grows downward
        {-1.0f, -0.3f, true, 1.0f, 1.0f},     // a held key outweighs a small stick
        {0.0f, -1.0f, true, 0.0f, 1.0f},      // equal magnitudes: the key's reading stays
    };
    // There is no reset between rows; each one overwrites all three inputs, so nothing carries
    // over from the row before.
    for (const Case& c : cases) {
        Input::SetAxis("Joy1 Axis 2", c.stickY);
        Input::SetAxis("Joy1 Axis 1", c.stickX);
        Input::SetKey(KeyCode::RightArrow, c.rightKey);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("VerticalMoga"), c.vertical);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("VerticalMoga"), c.vertical);
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    }
    Input::SetAxisSources("VerticalMoga", {});
    Frame();
    EXPECT_EQ(Input::GetAxis("VerticalMoga"), 0.0f);
    EXPECT_TRUE(Input::padBackIsEscape());
}
