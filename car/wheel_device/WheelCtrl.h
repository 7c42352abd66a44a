#pragma once
// The steering-wheel controller the control schemes use. So far its reading record and
// the calls of the input relay; polling a device comes with the wheel work.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class WheelInput;

class WheelCtrl : public engine::Behaviour {
public:
    struct InputValue {
        float steering = 0.0f;
        float accelerator = 0.0f;
        float brake = 0.0f;
        bool paddleLeft = false, paddleRight = false;
        bool pit = false, water = false, scroll = false, flash = false, wiper = false;
        bool sp = false, spUp = false, spDown = false, radio = false, l3 = false, r3 = false;
    };

    static engine::Ref<WheelCtrl> instance;

    WheelInput* dinput = nullptr;
    int currentDeviceID = 0;
    bool connected = false;     // stands in for the device query until devices exist
    InputValue reading;         // what GetInputValue hands out until devices exist

    bool IsConnected() const { return connected; }
    void GetInputValue(InputValue& input) const { input = reading; }
    void SetForceCoordinate(float y);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
