#pragma once
// The player's settings read by the rest of the game: so far the three volumes (0 to 1).
class Settings {
public:
    static float SFXVolume;
    static float MusicVolume;
    static float VoiceVolume;
};
