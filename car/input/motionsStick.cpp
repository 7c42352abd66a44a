/*
 * Turns a finger or mouse drag into a choice from a ring of commands. The frame step finds and
 * follows a pointer, recording where it pressed and where it is now. The GUI pass turns those two
 * points into a command, writes the stick's entries into the shared table and draws the ring.
 * Static members let several sticks share the input, with one owner slot per finger and one active
 * stick for the mouse. Letting go zeroes the stick's entries. Pointer positions have y up, while
 * labels and table offsets have y down.
 */
#include "car/input/motionsStick.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIStyle.h"

int motionsStick::capturedAreas = 0;
engine::Ref<motionsStick> motionsStick::activeControl;
engine::Vector3 motionsStick::lastCheckValue;
bool motionsStick::stickActive = false;
std::map<std::string, engine::Vector3> motionsStick::inputForces;
std::array<engine::Ref<motionsStick>, motionsStick::kFingers> motionsStick::fingers;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = 180.0f / kPi;
constexpr float kKnobSize = 60.0f;

// Guards the indexing of fingers: ids from 10 up, and the -1 of a stick without a finger, have no
// slot.
bool Served(int fingerId) { return fingerId >= 0 && fingerId < motionsStick::kFingers; }

bool Finite(engine::InputVector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Gone(engine::TouchPhase phase) { return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled; }

// An angle folded into -180 ... 180 degrees.
float Fold(float degrees) {
    // Shifting by 180 before the remainder and back afterwards turns 270 into -90: 450 leaves 90,
    // less 180. fmod keeps the sign of its input, hence the extra turn for negatives. 180 itself
    // becomes -180.
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

engine::Rect Square(engine::Vector2 centre, float size) { return {centre.x - size / 2.0f, centre.y - size / 2.0f, size, size}; }

} // namespace

bool motionsStick::getForceActive(const std::string& name, engine::Vector3& force) {
    // Cleared first, so a missing or inactive name leaves zero here, while the caller's force
    // stays untouched.
    lastCheckValue = engine::Vector3::zero();
    const auto it = inputForces.find(name);
    if (it == inputForces.end()) return false;
    const engine::Vector3 entry = it->second;
    const bool active = entry.z != 0.0f;
    if (active) {
        lastCheckValue = engine::Vector3(entry.x, entry.y, 0.0f);
        force = engine::Vector3(std::sqrt(entry.x * entry.x + entry.y * entry.y), std::atan2(entry.y, entry.x), 0.0f);
    }
    return active;
}

engine::Vector3 motionsStick::getForceInput(const std::string& name) {
    const auto it = inputForces.find(name);
    return it == inputForces.end() ? engine::Vector3::zero() : it->second;
}

void motionsStick::setForceInput(const std::string& name, engine::Vector3 value) {
    const auto it = inputForces.find(name);
    if (it != inputForces.end()) it->second = value;
    else inputForces.emplace(name, value);
}

void motionsStick::ResetShared() {
    capturedAreas = 0;
    activeControl = nullptr;
    lastCheckValue = engine::Vector3::zero();
    stickActive = false;
    inputForces.clear();
    for (auto& finger : fingers) finger = nullptr;
}

engine::GUIStyle motionsStick::DefaultLabelStyle() {
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.fontSize = 16;
    return style;
}

void motionsStick::zeroForces() {
    for (const auto& c : commands) setForceInput(c.command, engine::Vector3::zero());
}

bool motionsStick::mouseInEffectiveArea(engine::Vector3 p) const {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = ScreenHeight();
    const float x0 = effectiveArea.x * w, y0 = effectiveArea.y * h;
    // The left and bottom edges count as inside, the right and top ones do not, so a point on an
    // edge shared by two areas belongs to one of them.
    return p.x >= x0 && p.x < x0 + effectiveArea.width * w && p.y >= y0 && p.y < y0 + effectiveArea.height * h;
}

// Command 0 lies straight up and the rest follow counterclockwise. With four commands a sector is
// 90 degrees: a drag to the left has a = 180, and i = 1 gives e = -180, a difference of 0, so 1 is
// chosen. At a = 45 the doubled difference is 90 for both 0 and 3, which is not below 90, so
// neither is.
int motionsStick::SelectedCommand(engine::Vector3 press, engine::Vector3 current, int count, float inner) {
    if (count <= 0) return -1;
    const float dx = current.x - press.x, dy = current.y - press.y;
    if (!(std::hypot(dx, dy) > inner)) return -1;
    const float a = std::atan2(dy, dx) * kDegrees;
    const float sector = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float e = -static_cast<float>(i) * sector - 90.0f;
        if (std::fabs(Fold(e + a)) * 2.0f < sector) return i;
    }
    return -1;
}

// Must use the same angles as SelectedCommand, or the labels would not match the sectors. With y
// growing downwards, -90 degrees points up, so label 0 stands above the press. count must not be
// zero.
engine::Vector2 motionsStick::LabelCentre(engine::Vector2 pressGui, int index, int count, float r) {
    const float e = (-static_cast<float>(index) * 360.0f / static_cast<float>(count) - 90.0f) / kDegrees;
    return {pressGui.x + r * std::cos(e), pressGui.y + r * std::sin(e)};
}

// ---- fingers

bool motionsStick::getFreeTouch() {
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (!Served(t.fingerId)) continue;
        auto& slot = fingers[static_cast<std::size_t>(t.fingerId)];
        // An ended touch frees its slot whichever stick held it, so the finger id can be claimed
        // again.
        if (Gone(t.phase)) {
            slot = nullptr;
            continue;
        }
        if (slot || !Finite(t.position)) continue;
        if (!mouseInEffectiveArea(engine::Vector3(t.position.x, t.position.y, 0.0f))) continue;
        // The touch need not have just begun: an unowned finger that slides in from outside starts
        // a hold too.
        slot = this;
        myFingerId = t.fingerId;
        return true;
    }
    return false;
}

// Returns an index into this frame's touch list, not the finger id. If the finger has lifted or
// vanished, the stick gives up its slot, forgets the id and returns -1.
int motionsStick::getTouchId() {
    if (!Served(myFingerId)) return -1;
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId != myFingerId) continue;
        if (!Gone(t.phase)) return i;
        break;
    }
    auto& slot = fingers[static_cast<std::size_t>(myFingerId)];
    if (slot.get() == this) slot = nullptr;
    myFingerId = -1;
    return -1;
}

// ---- frame step

void motionsStick::OnFrame() {
    bool touched = false;
    if (mMouseDown || getFreeTouch()) {
        const int index = getTouchId();
        if (index >= 0) {
            const engine::Touch t = engine::Input::GetTouch(index);
            if (Finite(t.position)) crntMouseMovePos = engine::Vector3(t.position.x, t.position.y, 0.0f);
            touched = true;
        }
    }
    // The mouse counts only while nothing touches the screen. A held stick keeps following it
    // outside the area, but a new press must be inside and find no other stick active.
    if (!touched && engine::Input::touchCount() == 0 && engine::Input::GetMouseButton(0)) {
        const engine::InputVector2 m = engine::Input::mousePosition();
        const engine::Vector3 pointer(m.x, m.y, 0.0f);
        const bool free = !activeControl || activeControl.get() == this;
        if (Finite(m) && free && (mMouseDown || mouseInEffectiveArea(pointer))) {
            crntMouseMovePos = pointer;
            if (!mMouseDown) {
                lMouseDownPos = pointer;
                Hold();
            }
            return;
        }
    }
    if (!touched) {
        Release();
        return;
    }
    if (!mMouseDown) {
        lMouseDownPos = crntMouseMovePos;
        Hold();
    }
}

void motionsStick::Hold() {
    activeControl = this;
    ++capturedAreas;
    mMouseDown = true;
}

void motionsStick::Release() {
    if (!mMouseDown) return;
    --capturedAreas;
    // A stick touched later replaces an earlier one as activeControl, so the earlier one must not
    // clear it when it lets go.
    if (activeControl.get() == this) activeControl = nullptr;
    if (mSelectedCommand >= 0 && mSelectedCommand < static_cast<int>(commands.size()))
        Debug::Log("selected command : " + commands[static_cast<std::size_t>(mSelectedCommand)].command + "  " +
                   std::to_string(mSelectedCommand));
    zeroForces();
    mMouseDown = false;
    mSelectedCommand = -1;
}

// ---- selection and drawing

void motionsStick::UpdateSelection() {
    const int count = static_cast<int>(commands.size());
    const float h = ScreenHeight();
    const engine::Vector2 pressGui(lMouseDownPos.x, h - lMouseDownPos.y);
    const float dx = crntMouseMovePos.x - lMouseDownPos.x, dy = crntMouseMovePos.y - lMouseDownPos.y;
    // Back inside innerRadius the last choice stays highlighted, and is the one logged on release,
    // though its table entry is already zero.
    if (std::hypot(dx, dy) > innerRadius) mSelectedCommand = -1;
    const int chosen = SelectedCommand(lMouseDownPos, crntMouseMovePos, count, innerRadius);
    for (int i = 0; i < count; ++i) {
        const std::string& name = commands[static_cast<std::size_t>(i)].command;
        engine::Vector3 entry = engine::Vector3::zero();
        if (i == chosen) {
            const engine::Vector2 centre = LabelCentre(pressGui, i, count, radius);
            // The finger's offset from the label. With radius 30, a drag of 50 pixels straight up
            // ends 20 above label 0, which gives (0, -20, 1).
            entry = engine::Vector3(crntMouseMovePos.x - centre.x, (h - crntMouseMovePos.y) - centre.y, 1.0f);
            mSelectedCommand = i;
        }
        setForceInput(name, entry);
    }
}

void motionsStick::OnImmediateGui() {
    stickActive = mMouseDown;
    if (!mMouseDown) return;
    UpdateSelection();
    Draw();
}

void motionsStick::Draw() const {
    const float h = ScreenHeight();
    const engine::Vector2 pressGui(lMouseDownPos.x, h - lMouseDownPos.y);
    const engine::Vector2 currentGui(crntMouseMovePos.x, h - crntMouseMovePos.y);
    if (joyTexture) engine::GUI::DrawTextureWithTexCoords(Square(pressGui, kKnobSize), joyTexture.get(), baseRect);
    const int count = static_cast<int>(commands.size());
    for (int i = 0; i < count; ++i) {
        const engine::Vector2 centre = LabelCentre(pressGui, i, count, radius);
        engine::Rect box(centre.x - commandSize.x / 2.0f, centre.y - commandSize.y / 2.0f, commandSize.x, commandSize.y);
        if (i == mSelectedCommand && selection) engine::GUI::DrawTexture(box, selection.get());
        const std::size_t at = static_cast<std::size_t>(i);
        const std::string& text = at < labels.size() && !labels[at].empty() ? labels[at] : commands[at].command;
        engine::GUI::Label(box, engine::GUIContent(text), labelStyle);
    }
    if (joyTexture) engine::GUI::DrawTextureWithTexCoords(Square(currentGui, kKnobSize), joyTexture.get(), joyRect);
}

void motionsStick::OnDeactivated() {
    Release();
    // Release returns early when nothing is held and leaves the finger slots alone, so they are
    // cleared here in either case.
    for (auto& finger : fingers)
        if (finger.get() == this) finger = nullptr;
    myFingerId = -1;
}

void motionsStick::OnDestroyed() { OnDeactivated(); }
