#pragma once
// The chat button of the race screen keeps copies of the three volumes, refreshed by the
// settings panel on every volume change.
#include "engine/Behaviour.h"

class ChatButton : public engine::Behaviour {
public:
    float orginalSFXVolume = 0.0f;
    float orginalMusicVolume = 0.0f;
    float orginalVoiceVolume = 0.0f;
    bool fading = false;

    void OnVolumeChanged();
    // The first chat button of the loaded scenes; none when there is none.
    static ChatButton* First();
};
