/*
 * Keeps input in two halves, the state as fed and the state as read, inside one process-wide
 * object. Feed functions write the first half, and BeginFrame publishes it into the second,
 * consuming press and release edges, scroll and typed text while device state carries over. Reads
 * combine the published half with bindings from keys to named buttons and axes. Bindings and
 * switches such as multi-touch bypass this step and act on the next read, even within the same
 * frame. There is no locking.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>

#include "engine/Log.h"

namespace engine {
namespace {

// SetMouseButton and the mouse reads accept 0 to 6, mapped onto consecutive key codes from Mouse0.
constexpr int kMouseButtons = 7;

// The flags are independent: a tap between two frames reads as down and up with held false.
struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;
};

// A switch as fed: its state now, and whether it was pressed or released since the last frame.
struct FedSwitch {
    bool held = false;
    bool pressed = false;
    bool released = false;

    // Only a change of state marks an edge, so feeding the same state again, as key repeat does,
    // makes no second press. Press then release before a frame leaves held false with both edges
    // set.
    void Set(bool down) {
        if (down == held) return;
        held = down;
        (down ? pressed : released) = true;
    }
    // Hands over the edges and clears them, so it must run once per frame: a second call would
    // report held without the press.
    Edges Publish() {
        Edges e{held, pressed, released};
        pressed = released = false;
        return e;
    }
};

// GetAxis reads value and GetAxisRaw reads raw. They are stored as fed, and neither is computed
// from the other.
struct AxisValue {
    float value = 0.0f;
    float raw = 0.0f;
};

// The state a device reports continuously; copied whole at each frame start.
struct DeviceState {
    std::map<std::string, AxisValue> axes;
    InputVector2 mousePosition;
    bool mousePresent = true;
    std::vector<Touch> touches;
    bool touchSupported = true;
    InputVector3 acceleration;
    GyroReadings gyro;
    std::vector<std::string> joystickNames;
    std::string compositionString;
};

// Three groups with different lifetimes: the fed half gathers between frames, the read half is
// replaced by BeginFrame, and the settings change at once and stay until set again.
struct InputState {
    // as fed
    std::array<FedSwitch, kKeyCodeLimit> fedKeys{};
    // Names are added on first feed and not erased, which the side-by-side walk in BeginFrame
    // relies on.
    std::map<std::string, FedSwitch> fedButtons;
    DeviceState fed;
    InputVector2 fedScroll;
    std::string fedText;

    // as read this frame
    std::bitset<kKeyCodeLimit> held, down, up;
    std::map<std::string, Edges> buttons;
    DeviceState frame;
    InputVector2 scroll;
    std::string text;

    // game settings
    bool multiTouch = true;
    bool gyroEnabled = false;
    float gyroUpdateInterval = 0.0f;
    IMECompositionMode imeMode = IMECompositionMode::Auto;
    InputVector2 compositionCursor;
    std::map<std::string, AxisKeys> axisKeys;
    std::map<std::string, std::vector<KeyCode>> buttonKeys;
    std::map<std::string, std::vector<AxisSource>> axisSources;
    // Neither SetKey nor BeginFrame consults this flag; it is only stored and returned here.
    bool padBackIsEscape = true;
    std::set<std::string> reportedNames;   // unknown key names already logged
};

// AxisKeys are listed as negative, positive, then the alternate pair. Some keys serve two names:
// JoystickButton0 fires both Fire1 and Submit, and JoystickButton1 both Fire2 and Cancel.
void AddDefaultBindings(InputState& s) {
    s.axisKeys["Horizontal"] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D};
    s.axisKeys["Vertical"] = {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W};
    s.buttonKeys["Fire1"] = {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0};
    s.buttonKeys["Fire2"] = {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::JoystickButton1};
    s.buttonKeys["Fire3"] = {KeyCode::LeftShift, KeyCode::Mouse2, KeyCode::JoystickButton2};
    s.buttonKeys["Jump"] = {KeyCode::Space, KeyCode::JoystickButton3};
    s.buttonKeys["Submit"] = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton0};
    s.buttonKeys["Cancel"] = {KeyCode::Escape, KeyCode::JoystickButton1};
}

// Built on first use and never deleted, so static constructors and destructors elsewhere can still
// reach it.
InputState& State() {
    static InputState* state = [] {
        auto* s = new InputState();
        AddDefaultBindings(*s);
        return s;
    }();
    return *state;
}

// Gives -1 for codes outside 1 to kKeyCodeLimit - 1, zero included, so callers can test the sign
// before indexing.
int IndexOf(KeyCode key) {
    int i = static_cast<int>(key);
    return (i > 0 && i < kKeyCodeLimit) ? i : -1;
}

bool Bit(const std::bitset<kKeyCodeLimit>& bits, KeyCode key) {
    int i = IndexOf(key);
    return i >= 0 && bits.test(static_cast<std::size_t>(i));
}

// Resolves a short key name, logging an unknown one once.
bool NamedKey(const std::string& name, KeyCode& key) {
    if (KeyCodeFromInputName(name, key)) return true;
    auto& s = State();
    // The insert succeeds only the first time, so a name polled every frame logs one line.
    if (s.reportedNames.insert(name).second) Logger::LogError("Input : key named \"" + name + "\" is unknown");
    return false;
}

// Each bound key is asked on its own, so edges are per key, not per button. With LeftControl held
// and Mouse0 just released, Fire1 reads both held and up.
template <typename Read>
bool AnyBoundKey(const std::string& button, Read read) {
    const auto& keys = State().buttonKeys;
    auto it = keys.find(button);
    if (it == keys.end()) return false;
    for (KeyCode k : it->second) {
        if (read(k)) return true;
    }
    return false;
}

Edges FrameButton(const std::string& name) {
    const auto& buttons = State().buttons;
    // Looked up with find, since operator[] would add the name to the published map, which should
    // mirror the fed buttons.
    auto it = buttons.find(name);
    return it == buttons.end() ? Edges{} : it->second;
}

float KeyAxis(const std::string& name) {
    const auto& bindings = State().axisKeys;
    auto it = bindings.find(name);
    if (it == bindings.end()) return 0.0f;
    const AxisKeys& k = it->second;
    float v = 0.0f;
    // The main and alternate keys count once together, so both held still give 1. Opposite
    // directions add to 0.
    if (Input::GetKey(k.positive) || Input::GetKey(k.altPositive)) v += 1.0f;
    if (Input::GetKey(k.negative) || Input::GetKey(k.altNegative)) v -= 1.0f;
    return v;
}

// Compares magnitude and keeps the sign; on a tie the first argument wins, so 1 against -1 gives
// 1.
float Stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// The strongest of the axis's sources, by their fed value or raw value.
float SourceAxis(const std::string& name, bool raw) {
    const auto& sources = State().axisSources;
    auto it = sources.find(name);
    if (it == sources.end()) return 0.0f;
    // Sources are read from the published axis values, not through GetAxis. Their own keys and
    // sources are not followed, so two axes that name each other cannot recurse.
    const auto& axes = State().frame.axes;
    float v = 0.0f;
    for (const AxisSource& source : it->second) {
        auto fed = axes.find(source.axis);
        if (fed == axes.end()) continue;
        // Scaling comes before the comparison: a source at 0.5 with scale -1 counts as -0.5 and
        // beats another at 0.3.
        v = Stronger(v, (raw ? fed->second.raw : fed->second.value) * source.scale);
    }
    return v;
}

// Logs on each bad call, unlike unknown key names, which are logged once.
bool ValidMouseButton(int button) {
    if (button >= 0 && button < kMouseButtons) return true;
    Logger::LogError("Input : mouse button " + std::to_string(button) + " is out of range");
    return false;
}

// Relies on the mouse key codes being consecutive, and on the caller having checked button first.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

} // namespace

bool Input::GetKey(KeyCode key) { return Bit(State().held, key); }
bool Input::GetKeyDown(KeyCode key) { return Bit(State().down, key); }
bool Input::GetKeyUp(KeyCode key) { return Bit(State().up, key); }

bool Input::GetKey(const std::string& name) {
    KeyCode k;
    // k is set only when the name resolves; the short circuit keeps it from being read otherwise.
    return NamedKey(name, k) && GetKey(k);
}
bool Input::GetKeyDown(const std::string& name) {
    KeyCode k;
    return NamedKey(name, k) && GetKeyDown(k);
}
bool Input::GetKeyUp(const std::string& name) {
    KeyCode k;
    return NamedKey(name, k) && GetKeyUp(k);
}

// Looks at key codes, which include mouse buttons. A button fed only by name through SetButton
// does not count.
bool Input::anyKey() { return State().held.any(); }
bool Input::anyKeyDown() { return State().down.any(); }

bool Input::GetButton(const std::string& name) {
    return FrameButton(name).held || AnyBoundKey(name, [](KeyCode k) { return GetKey(k); });
}
bool Input::GetButtonDown(const std::string& name) {
    return FrameButton(name).down || AnyBoundKey(name, [](KeyCode k) { return GetKeyDown(k); });
}
bool Input::GetButtonUp(const std::string& name) {
    return FrameButton(name).up || AnyBoundKey(name, [](KeyCode k) { return GetKeyUp(k); });
}

// The desktop wheel feeds the scroll axis through this frame's scroll delta.
static float WithWheel(const std::string& name, float value) {
    // The wheel replaces the value only when it is larger in magnitude, and only for this exact
    // name.
    return name == "Mouse ScrollWheel" ? Stronger(value, State().scroll.y) : value;
}

// Picks one reading, never a sum, in the order fed value, keys, sources, wheel, with ties going to
// the earlier. A Horizontal fed at 0.4 while A is held reads -1.
float Input::GetAxis(const std::string& name) {
    const auto& axes = State().frame.axes;
    auto it = axes.find(name);
    float fed = it == axes.end() ? 0.0f : it->second.value;
    return WithWheel(name, Stronger(Stronger(fed, KeyAxis(name)), SourceAxis(name, false)));
}

// Differs from GetAxis only in using the raw number of fed axes and sources; keys give the same
// -1, 0 or 1 in both.
float Input::GetAxisRaw(const std::string& name) {
    const auto& axes = State().frame.axes;
    auto it = axes.find(name);
    float fed = it == axes.end() ? 0.0f : it->second.raw;
    return WithWheel(name, Stronger(Stronger(fed, KeyAxis(name)), SourceAxis(name, true)));
}

InputVector2 Input::mousePosition() { return State().frame.mousePosition; }
InputVector2 Input::mouseScrollDelta() { return State().scroll; }
bool Input::mousePresent() { return State().frame.mousePresent; }
bool Input::GetMouseButton(int button) { return ValidMouseButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidMouseButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidMouseButton(button) && GetKeyUp(MouseKey(button)); }

int Input::touchCount() {
    const auto& s = State();
    int count = static_cast<int>(s.frame.touches.size());
    // The limit is applied on reading, so all touches stay stored: three fingers count as 1 while
    // multi-touch is off, and as 3 once it is back on.
    return s.multiTouch ? count : std::min(count, 1);
}

Touch Input::GetTouch(int index) {
    // Bounded by touchCount, so touches hidden by the multi-touch switch are out of range too.
    if (index < 0 || index >= touchCount()) {
        Logger::LogError("Input : touch index " + std::to_string(index) + " is out of range (" +
                         std::to_string(touchCount()) + " touches)");
        return Touch{};
    }
    return State().frame.touches[static_cast<std::size_t>(index)];
}

bool Input::touchSupported() { return State().frame.touchSupported; }
bool Input::multiTouchEnabled() { return State().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

InputVector3 Input::acceleration() { return State().frame.acceleration; }

// Returns a snapshot; changing its fields does not reach the stored settings. While off, the
// attitude stays the identity rotation, with w at 1, and the vectors stay zero.
Gyroscope Input::gyro() {
    const auto& s = State();
    Gyroscope g;
    // The cast assigns only the readings part, leaving enabled and updateInterval to the lines
    // below. Readings are still fed while off, so switching on shows the current frame's at once.
    if (s.gyroEnabled) static_cast<GyroReadings&>(g) = s.frame.gyro;
    g.enabled = s.gyroEnabled;
    g.updateInterval = s.gyroUpdateInterval;
    return g;
}

void Input::SetGyroEnabled(bool enabled) { State().gyroEnabled = enabled; }
void Input::SetGyroUpdateInterval(float seconds) { State().gyroUpdateInterval = seconds; }

std::vector<std::string> Input::GetJoystickNames() { return State().frame.joystickNames; }
const std::vector<std::string>& Input::joystickNames() { return State().frame.joystickNames; }

std::string Input::inputString() { return State().text; }
std::string Input::compositionString() { return State().frame.compositionString; }
IMECompositionMode Input::imeCompositionMode() { return State().imeMode; }
void Input::SetImeCompositionMode(IMECompositionMode mode) { State().imeMode = mode; }
InputVector2 Input::compositionCursorPos() { return State().compositionCursor; }
void Input::SetCompositionCursorPos(InputVector2 position) { State().compositionCursor = position; }

void Input::SetAxisKeys(const std::string& axis, const AxisKeys& keys) { State().axisKeys[axis] = keys; }

void Input::SetAxisSources(const std::string& axis, const std::vector<AxisSource>& sources) {
    // An axis without sources has no entry, which SourceAxis reads as 0.
    if (sources.empty()) State().axisSources.erase(axis);
    else State().axisSources[axis] = sources;
}

bool Input::padBackIsEscape() { return State().padBackIsEscape; }
void Input::SetPadBackIsEscape(bool on) { State().padBackIsEscape = on; }
void Input::SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys) {
    // Replaces the whole list, defaults included. An empty list leaves the button to direct
    // feeding alone.
    State().buttonKeys[button] = keys;
}

void Input::SetKey(KeyCode key, bool down) {
    int i = IndexOf(key);
    // Codes outside the table are dropped without a log.
    if (i < 0) return;
    State().fedKeys[static_cast<std::size_t>(i)].Set(down);
}

void Input::SetMouseButton(int button, bool down) {
    if (ValidMouseButton(button)) SetKey(MouseKey(button), down);
}

// Creates the entry on first use, even when fed as not down.
void Input::SetButton(const std::string& name, bool down) { State().fedButtons[name].Set(down); }
void Input::SetAxis(const std::string& name, float value) { SetAxis(name, value, value); }
// The value holds until it is fed again, so an axis that reports movement must be fed 0 once the
// movement stops.
void Input::SetAxis(const std::string& name, float value, float raw) { State().fed.axes[name] = {value, raw}; }
void Input::SetMousePosition(float x, float y) { State().fed.mousePosition = {x, y}; }

// Adds up until the next frame, so steps of 1 and 2 read as 3, whereas a mouse position fed twice
// keeps only the last.
void Input::AddMouseScroll(float x, float y) {
    auto& s = State();
    s.fedScroll.x += x;
    s.fedScroll.y += y;
}

void Input::SetMousePresent(bool present) { State().fed.mousePresent = present; }
// Replaces the whole list, which then repeats each frame until fed again; finished touches go away
// only when a list without them is fed.
void Input::SetTouches(const std::vector<Touch>& touches) { State().fed.touches = touches; }
void Input::SetTouchSupported(bool supported) { State().fed.touchSupported = supported; }
void Input::SetAcceleration(InputVector3 acceleration) { State().fed.acceleration = acceleration; }
void Input::SetGyroReadings(const GyroReadings& readings) { State().fed.gyro = readings; }
void Input::SetJoystickNames(const std::vector<std::string>& names) { State().fed.joystickNames = names; }
void Input::AddInputString(const std::string& text) { State().fedText += text; }
void Input::SetCompositionString(const std::string& text) { State().fed.compositionString = text; }

// The one place where fed state becomes readable. Calling it twice in a frame would lose edges,
// scroll and text, since the first call consumes them.
void Input::BeginFrame() {
    auto& s = State();
    // Built in locals and set only where a key is on: most keys are idle every frame.
    std::bitset<kKeyCodeLimit> held, down, up;
    // Idle keys are all-false bytes: skipped eight bytes at a time.
    static_assert(sizeof(FedSwitch) == 3 && std::is_trivially_copyable_v<FedSwitch>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.fedKeys.data());
    constexpr std::size_t kKeyBytes = sizeof(FedSwitch) * static_cast<std::size_t>(kKeyCodeLimit);
    for (std::size_t at = 0; at < kKeyBytes;) {
        // Near the end fewer than eight bytes may remain; those keys are checked one at a time, so
        // the copy does not run past the array.
        if (at + sizeof(std::uint64_t) <= kKeyBytes) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at, sizeof word);
            if (word == 0) {
                // This may stop inside a key. From 0 it goes to 8, the last byte of key 2, whose
                // first two bytes were just seen to be zero.
                at += sizeof word;
                continue;
            }
        }
        // Rounds down to the key that holds this byte: 8 / 3 gives key 2, examined whole, and the
        // scan resumes at 9, the start of key 3.
        const std::size_t i = at / sizeof(FedSwitch);
        at = (i + 1) * sizeof(FedSwitch);
        FedSwitch& key = s.fedKeys[i];
        // The word may be nonzero because of a later key, so this one can still be idle.
        if (!(key.held || key.pressed || key.released)) continue;
        const Edges e = key.Publish();
        held[i] = e.held;
        down[i] = e.down;
        up[i] = e.up;
    }
    // Replacing the sets whole also clears keys that were on last frame and are idle now.
    s.held = held;
    s.down = down;
    s.up = up;
    // Fed buttons are never forgotten, so the published map keeps the same keys in the same
    // order: walked alongside and updated in place rather than looked up.
    auto published = s.buttons.begin();
    for (auto& [name, fed] : s.fedButtons) {
        // A mismatch means a newly fed name. With A and C published and A, B, C fed, the walk
        // meets C while looking for B, inserts B before it, and the increment lands on C again.
        if (published == s.buttons.end() || published->first != name) published = s.buttons.try_emplace(published, name);
        published->second = fed.Publish();
        ++published;
    }
    // Copied, not moved: a device that feeds nothing in the next frame keeps its last state.
    s.frame = s.fed;
    s.scroll = s.fedScroll;
    s.fedScroll = {};
    s.text = std::move(s.fedText);
    // A moved-from string has unspecified content, so it is cleared before new text is appended.
    s.fedText.clear();
}

void Input::ResetForTests() {
    auto& s = State();
    // Assigns into the existing object, so references from State stay valid. A fresh state has no
    // bindings, hence the call after it.
    s = InputState{};
    AddDefaultBindings(s);
}

} // namespace engine
