#pragma once
// Player settings. So far the director's time-scale factor.
class Settings {
public:
    // Multiplies the session's eased time scale; 0 stands the game still.
    static float DirectorTimeScale;
};
