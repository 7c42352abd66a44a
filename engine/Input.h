#pragma once
// Device input as the game reads it: keys, named buttons and axes, mouse, touches, motion
// sensors, joysticks and text. A backend or a test script feeds it through the Set/Add
// functions; what is fed becomes visible at the next BeginFrame, which the frame loop calls
// once per frame, so every read within a frame agrees. Down and Up edges last one frame.
// Main thread only.
#include <string>
#include <vector>

#include "engine/KeyCode.h"

namespace engine {

struct InputVector2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const InputVector2&) const = default;
};

struct InputVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const InputVector3&) const = default;
};

struct InputQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    bool operator==(const InputQuaternion&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    InputVector2 position;
    InputVector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

// What the gyroscope measures (radians per second for the rates, g for the accelerations).
struct GyroReadings {
    InputQuaternion attitude;
    InputVector3 rotationRate;
    InputVector3 rotationRateUnbiased;
    InputVector3 gravity;
    InputVector3 userAcceleration;
};

// The gyroscope as read: switched on by the game; its readings are zero while it is off.
struct Gyroscope : GyroReadings {
    bool enabled = false;
    float updateInterval = 0.0f;
};

enum class IMECompositionMode { Auto, On, Off };

// Keys that drive a named axis: -1 while a negative key is held, +1 for a positive one.
struct AxisKeys {
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
};

// Another named axis a named axis also reads, times a scale (-1 turns it round).
struct AxisSource {
    std::string axis;
    float scale = 1.0f;
};

class Input {
public:
    // Keys. A name is a short key name ("space", "a", "left shift"); an unknown one is
    // logged once and reads false.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKey();        // any key or button held
    static bool anyKeyDown();    // any key or button went down this frame

    // Named buttons: fed directly or through their keys (Fire1, Fire2, Fire3, Jump, Submit
    // and Cancel have desktop keys by default). An unknown name reads false.
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse ScrollWheel", "Joy1 Axis 2" ...):
    // the fed value, or the value of the axis keys when that is larger in magnitude.
    // An axis never fed and without keys reads 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    // Mouse (pixels from the bottom-left corner); buttons 0..6.
    static InputVector2 mousePosition();
    static InputVector2 mouseScrollDelta();   // scrolled since the previous frame
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Touches, as fed. With multi-touch off only the first one is reported.
    static int touchCount();
    static Touch GetTouch(int index);   // out of range: logged, a default touch
    static bool touchSupported();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Motion sensors.
    static InputVector3 acceleration();
    static Gyroscope gyro();
    static void SetGyroEnabled(bool enabled);
    static void SetGyroUpdateInterval(float seconds);

    static std::vector<std::string> GetJoystickNames();
    // The same list without a copy, valid until the next BeginFrame.
    static const std::vector<std::string>& joystickNames();

    // Text typed since the previous frame, and the input method's text being composed.
    static std::string inputString();
    static std::string compositionString();
    static IMECompositionMode imeCompositionMode();
    static void SetImeCompositionMode(IMECompositionMode mode);
    static InputVector2 compositionCursorPos();
    static void SetCompositionCursorPos(InputVector2 position);

    // Bindings of named axes and buttons to keys.
    static void SetAxisKeys(const std::string& axis, const AxisKeys& keys);
    static void SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys);
    // Named axes the axis also reads (their fed values, scaled); as with keys, the reading of
    // largest magnitude wins. An empty list removes them.
    static void SetAxisSources(const std::string& axis, const std::vector<AxisSource>& sources);

    // Whether a game controller's back button (B) also presses Escape; on by default. A game
    // that reads B itself while nothing on screen goes back switches it off meanwhile.
    static bool padBackIsEscape();
    static void SetPadBackIsEscape(bool on);

    // Feed, for backends and test scripts; visible from the next BeginFrame.
    static void SetKey(KeyCode key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetButton(const std::string& name, bool down);
    static void SetAxis(const std::string& name, float value);             // raw value the same
    static void SetAxis(const std::string& name, float value, float raw);
    static void SetMousePosition(float x, float y);
    static void AddMouseScroll(float x, float y);
    static void SetMousePresent(bool present);
    static void SetTouches(const std::vector<Touch>& touches);
    static void SetTouchSupported(bool supported);
    static void SetAcceleration(InputVector3 acceleration);
    static void SetGyroReadings(const GyroReadings& readings);
    static void SetJoystickNames(const std::vector<std::string>& names);
    static void AddInputString(const std::string& text);
    static void SetCompositionString(const std::string& text);

    // Publishes what was fed since the last call and turns presses and releases into this
    // frame's Down and Up edges. A press and release between two frames gives both edges.
    static void BeginFrame();

    // Everything released and cleared; the default bindings back.
    static void ResetForTests();
};

} // namespace engine
