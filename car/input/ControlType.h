#pragma once
// The nine control schemes, stored by name in the profile preference "ControlType".
#include <string>

enum class ControlType { Keyboard = 0, Joystick = 1, Accelerometer = 2, Joypad = 3, Steering = 4,
                         MotionsStick = 5, Moga = 6, Thrustmaster = 7, OldJoystick = 8 };

// The scheme of a stored name; any other text (also "Thrustmaster") is Keyboard.
ControlType ControlTypeFromName(const std::string& name);
