#pragma once
// The mobile settings. So far the camera-system switch and the motion-blur preference.
class MobileSettings {
public:
    // Stores "true" or "false" under "NewCameraSystem" in the engine's preference store.
    static void SetisNewCameraSystem(bool enabled);
    // "NewCameraSystem" equals "true" (absent: false).
    static bool isNewCameraSystem();
    // The current profile's "MotionBlur" (default "true") equals "true".
    static bool isMotionBlur();
    static void SetisMotionBlur(bool enabled);
    // The device preference "EnableBallSound" (default "true") equals "true".
    static bool isBallSoundEnabled();
};
