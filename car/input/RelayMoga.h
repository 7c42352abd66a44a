#pragma once
// The pad relay on the session object: once a second it checks for an attached game
// controller (while "EnableMoga" is on) and switches the control set to the pad scheme while
// one is; each frame it reads the pad into the fields the input relay reads and fires the
// relay's one-shot actions on button presses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/KeyCode.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class RelayGUIInput;
class WheelCtrl;

class RelayMoga : public engine::Behaviour {
public:
    RelayMoga();
    RelayMoga(const RelayMoga& o) = default;

    static engine::Ref<RelayMoga> _instance;
    static RelayMoga* instance() { return _instance.get(); }

    // Content; the relay's steps read the pad by its joystick buttons and named axes.
    engine::KeyCode aButtonKeyCode = engine::KeyCode::JoystickButton0, bButtonKeyCode = engine::KeyCode::JoystickButton1,
                    xButtonKeyCode = engine::KeyCode::JoystickButton2, yButtonKeyCode = engine::KeyCode::JoystickButton3,
                    L1ButtonKeyCode = engine::KeyCode::JoystickButton9, L2ButtonKeyCode = engine::KeyCode::None,
                    R1ButtonKeyCode = engine::KeyCode::JoystickButton10, R2ButtonKeyCode = engine::KeyCode::None,
                    UpButtonKeyCode = engine::KeyCode::JoystickButton11, DownButtonKeyCode = engine::KeyCode::JoystickButton12,
                    LeftButtonKeyCode = engine::KeyCode::JoystickButton13, RightButtonKeyCode = engine::KeyCode::JoystickButton14,
                    SelectButtonKeyCode = engine::KeyCode::JoystickButton4, StartButtonKeyCode = engine::KeyCode::JoystickButton6;
    std::string HorizontalAxis = "Horizontal", VerticalAxis = "VerticalMoga", LookHorizontalAxis, LookVerticalAxis,
                L2Axis = "Android_L2", R2Axis = "Android_R2";
    engine::Ref<engine::GameObject> mogaManagerObject;
    bool connected = false;
    std::vector<std::string> controllers;
    bool mogaFound = false;
    engine::Ref<RelayGUIInput> rInput;
    bool pressedDrift = false;
    bool pressedA = false, pressedB = false, pressedX = false, pressedY = false;
    bool pressedUpArrow = false, pressedDownArrow = false, pressedRightArrow = false, pressedLeftArrow = false;
    bool pressedUp = false, pressedDown = false, pressedLeft = false, pressedRight = false;
    bool pressedL1 = false, pressedR1 = false, pressedL2 = false, pressedR2 = false;
    bool pressedPause = false;
    float leftStickX = 0.0f;
    float leftStickY = 0.0f;
    float rightStickX = 0.0f;
    engine::Ref<WheelCtrl> wheelCtrl;

    // One detection check (the routine runs it once a second).
    void CheckControllers();
    // Whether the pad drives a race with nothing open on screen (B is then the pad's own).
    bool DrivesTheRace() const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine Detect();
    bool Enabled();
    void ReloadControls();
    void ReadPad(RelayGUIInput* relay);
    // "EnableMoga" as last read, and the preference store's revision then (a check reads the
    // switch again only after a write, so a steady check allocates nothing).
    bool enabled_ = true;
    std::uint64_t prefsRevision_ = 0;
};
