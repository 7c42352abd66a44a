/*
 * Maps the stored text to a scheme by exact, case-sensitive comparison, so "joypad" or an empty
 * string falls through to the last line and gives Keyboard.
 */
#include "car/input/ControlType.h"

ControlType ControlTypeFromName(const std::string& name) {
    if (name == "Accelerometer") return ControlType::Accelerometer;
    if (name == "Joypad") return ControlType::Joypad;
    if (name == "Joystick") return ControlType::Joystick;
    if (name == "OldJoystick") return ControlType::OldJoystick;
    if (name == "MotionsStick") return ControlType::MotionsStick;
    if (name == "Steering") return ControlType::Steering;
    if (name == "Moga") return ControlType::Moga;
    return ControlType::Keyboard;
}
