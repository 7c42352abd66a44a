#pragma once
// The control scheme's detector. So far only the settings panel's control defaults, set from
// the server configuration.
#include <string>

class Tolmek_controllerDetector {
public:
    static inline float DefaultSteeringSensitivity = 1.0f;
    static inline float DefaultAccelerometerSensitivity = 1.0f;
    static inline float DefaultJoypadSensitivity = 1.0f;
    static inline float DefaultJoystickSensitivity = 0.5f;
    static inline std::string DefaultControlType = "Joypad";
};
