#pragma once
// The player's settings read by the rest of the game: the three volumes (0 to 1), the
// director's time-scale factor and the effect amounts.
class Settings {
public:
    // The three volumes (0 to 1).
    static float SFXVolume;
    static float MusicVolume;
    static float VoiceVolume;
    // Whether the volumes were read from the profile.
    static bool Initialized;
    // Reads "MusicVolume", "SFXVolume" and "VoiceVolume" (default 0.5) from the profile.
    static void LoadVolumes();
    // Multiplies the session's eased time scale; 0 stands the game still.
    static float DirectorTimeScale;
    // Read by the effects and the crowd (0 to 1).
    static float DriftSmoke;
    static float CrowdDensity;
};
