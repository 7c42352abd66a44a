#pragma once
// Ends the application delay seconds after its first frame.
#include "engine/Behaviour.h"

class ApplicationQuitAfter : public engine::Behaviour {
public:
    float delay = 0.0f;

protected:
    void OnStart() override;

private:
    engine::Routine QuitLater();
};
