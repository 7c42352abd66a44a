#pragma once
// Pins its object to a stored world position and rotation, every frame and again after
// every other frame update.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class FixTranformation : public engine::Behaviour {
public:
    engine::Vector3 position;
    engine::Vector3 rotation;      // Euler degrees
    bool fixPosition = false;
    bool fixRotation = false;

    // Stores the current world pose and pins both.
    void Reset();

protected:
    void OnFrame() override { Pin(); }
    void OnLateFrame() override { Pin(); }

private:
    void Pin();
};
