#pragma once
// The on-screen control set of a driving scene: holds the player's control preferences,
// picks the active scheme, shows exactly that scheme's controls and forwards the buttons'
// events to the input relay.
#include <string>
#include <vector>

#include "car/input/ControlType.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LayoutCustomizer;
class ProgressButton;
class progressBarGUI;
class UIJoystick;
class UISteering;
class WheelCtrl;
class motionsStick;
namespace engine { class UIAnchor; class UISlider; class Camera; }

class CarControls : public engine::Behaviour {
public:
    CarControls();
    CarControls(const CarControls& o) = default;

    static engine::Ref<CarControls> instance;
    static engine::Ref<CarControls> layoutInstance;

    std::vector<engine::Ref<engine::UIAnchor>> anchors;
    engine::Ref<ProgressButton> nosButton;
    engine::Ref<progressBarGUI> ppGuiNos;
    engine::Ref<engine::GameObject> accelerateButton, reverseButton, leftButton, rightButton, upButton, downButton,
        handbrakeButton, tilthandbrakeButton, boostButton;
    engine::Ref<engine::UISlider> accelerateSlider;
    engine::Ref<UIJoystick> screenStick;
    engine::Ref<UISteering> screenSteering;
    engine::Ref<engine::UISlider> steeringSlider;
    engine::Ref<ProgressButton> driftButtonLeft, driftButtonRight;
    engine::Ref<ProgressButton> jumpButtonLeft, jumpButtonRight;
    bool IsLayout = false;
    std::vector<engine::Ref<LayoutCustomizer>> layouts;
    float accelerometerSensitivity = 1.0f;
    float steeringSensitivity = 1.0f;
    float keyboardHorizontalSensitivity = 10.0f;
    float keyboardVerticalSensitivity = 1.0f;
    float joypadSensitivity = 1.0f;
    float joystickSensitivity = 0.5f;
    bool controlFlip = false;
    bool autoAccelerate = false;
    bool m_autoAccelerate = false;
    bool showDriftingButton = true;
    ControlType currentControl = ControlType::Keyboard;
    engine::Ref<WheelCtrl> wheelCtrl;
    std::vector<engine::Ref<motionsStick>> mStick;
    // The groups that hold the on-screen controls (not the nitro bar): shown on a phone, in the
    // layout editor's copy, and on the desktop only while an on-screen scheme is chosen.
    std::vector<engine::Ref<engine::GameObject>> touchControls;

    // The stored scheme name; when none, "Joypad" (or the server's default) on phones and
    // "Keyboard" elsewhere.
    static std::string GetControllerType();
    void UpdateControlSettings();
    void SetControlType(const std::string& name);
    void switchControl(ControlType type);
    // Whether the on-screen controls show with this scheme on the running platform.
    bool ShowsTouchControls(ControlType type) const;
    void InitWheel();

    void enableAllButtons(bool flag);
    void enableJoypad(bool flag);
    void enableOldJoystick(bool flag);
    void enableJoystick(bool flag);
    void enableAccelerometer(bool flag);
    void enableMotionsStick(bool flag);
    void enableSteering(bool flag);
    void enableKeyboard(bool) {}
    void enableThrustmaster(bool) {}
    void enableMoga(bool) {}

    void Init();
    void SetCamera(engine::Camera* camera);
    bool Pressable() const;
    void ResetInputVariables();

    // Button handlers: each reaches the relay's operation of the same name.
    void doAccelerate(float a);
    void doAccelerate(bool f);
    void doReverse(float a);
    void doReverse(bool f);
    void doTurnLeft(bool f);
    void doTurn(float a);
    void doTurnRight(bool f);
    void doSliderTurn(float s);
    void doHandbrake(bool f);
    void doBoost(bool f);
    void doJumpTiltForward(bool f);
    void doJumpTiltBackward(bool f);
    void NosOn();
    void NosRelease();
    void NosOff();
    void DriftOn();
    void DriftOff();
    void CarJump();
    void ResetCar();
    void EffectOn() {}

    // The template's buttons reach the handlers by name; false for an unknown name.
    bool Press(const std::string& handler, bool pressed);
    bool Call(const std::string& handler);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void SliderAccelerate(float a) { doAccelerate(a); }
};
