#pragma once
// In the empty scene between levels: lets go of every unused asset on its first frame.
#include "engine/Behaviour.h"

class EmptySceneCleanup : public engine::Behaviour {
protected:
    void OnStart() override;
};
