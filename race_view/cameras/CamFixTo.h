#pragma once
// Dash camera: pinned to an anchor.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CamFixTo : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Pos;

    void CustomLateUpdate();
};
