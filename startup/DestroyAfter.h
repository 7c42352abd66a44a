#pragma once
// Destroys its object sec seconds after its first frame.
#include "engine/Behaviour.h"

class DestroyAfter : public engine::Behaviour {
public:
    float sec = 0.0f;

    DestroyAfter();
    // Destroys the object at once.
    void Destroy();

protected:
    void OnStart() override;
};
