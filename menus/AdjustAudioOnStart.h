#pragma once
// Reads the three volumes from the profile when its scene starts.
#include "engine/Behaviour.h"

class AdjustAudioOnStart : public engine::Behaviour {
protected:
    void OnStart() override;
};
