#pragma once
// The pad relay on the session object. So far the state the input relay and the control
// set read; the pad detection and its frame step come with the pad work.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class RelayMoga : public engine::Behaviour {
public:
    static engine::Ref<RelayMoga> _instance;
    static RelayMoga* instance() { return _instance.get(); }

    bool connected = false;
    bool mogaFound = false;
    bool pressedUp = false, pressedDown = false, pressedLeft = false, pressedRight = false;
    bool pressedL1 = false, pressedR1 = false, pressedL2 = false, pressedR2 = false;
    float leftStickX = 0.0f;
    float leftStickY = 0.0f;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
