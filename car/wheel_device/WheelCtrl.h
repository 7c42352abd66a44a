#pragma once
// The steering-wheel controller the control schemes use: polls the current device of the
// wheel layer every frame, packs one frame of input for the input relay, keeps a centring
// spring on the wheel and lets three wheel buttons tune it.
#include <map>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class InputScan;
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

    // The first WheelCtrl of the scene, else a new object "Steering Wheel" with one.
    static WheelCtrl* instance();

    bool isEnabled = false;
    std::shared_ptr<WheelInput> dinput;
    engine::Ref<InputScan> inputScan;
    int offsetPercentage = 0;
    int saturationPercentage = 100;
    int coefficientPercentage = 100;
    std::map<std::string, bool> buttonBools;
    int optionIndex = 0;

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool on) { isEnabled = on; }
    bool IsConnected() const;
    void GetInput();
    bool HasForceFeedback() const;
    void SetForceCoordinate(float y);
    void GetInputValue(InputValue& input);

    void ChangeOption();
    void IncreaseOption();
    void DecreaseOption();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void processAction(bool incomming, const char* func);
};
