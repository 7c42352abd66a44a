#pragma once
// The settings panel: control scheme, sensitivities and stability, driving aids, camera
// options, the three volumes and the chase camera's height and distance. Every choice is
// stored in the preferences; the car controls re-read them when the panel goes, and camera,
// stability and volume changes reach a running race at once. The static defaults are the
// car controls' fallbacks, which the server configuration may overwrite.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UISlider;
}
class UICheckboxDynamic;
class UIRadioButton;

class Tolmek_controllerDetector : public engine::Behaviour {
public:
    static inline float DefaultSteeringSensitivity = 1.0f;
    static inline float DefaultAccelerometerSensitivity = 1.0f;
    static inline float DefaultJoypadSensitivity = 1.0f;
    static inline float DefaultJoystickSensitivity = 0.5f;
    static inline std::string DefaultControlType = "Joypad";

    Tolmek_controllerDetector();
    Tolmek_controllerDetector(const Tolmek_controllerDetector&) = default;

    bool InGame = false;
    engine::Ref<UIRadioButton> keyboardButton, steeringButton, joypadButton, joystickButton, joystickButtonOld,
        acceleratingButton, motionsStickButton;
    engine::Ref<UICheckboxDynamic> autoAccelerate, enableMoga, autoVibration, showDriftingButton, flipControl,
        stableControl, fixCam, driftCam, newCamSystem;
    engine::Ref<engine::UISlider> steeringSensitivity, tiltSensitivity, joypadSensitivity, joystickSensitivity,
        stableSlider, musicVolume, sfxVolume, voiceVolume, camHeightSlider, camDistanceSlider;
    bool loadedfromPref = false;
    std::vector<int> temp;

    void OnPanelOpened();
    void OnPanelHidden();
    void OnPanelClosed();
    void DoDetect();
    void ShowLayout();
    void detect();

    void OnVibration(bool on);
    void OnFlipControl(bool on);
    void OnShowDriftingButton(bool on);
    void OnAutoAccelerate(bool on);
    void OnEnableMoga(bool on);
    void OnFixedCamEnabled(bool on);
    void OnDriftCamEnabled(bool on);
    void OnNewCameraSystem(bool on);
    void OnEnableBallSound(bool on);
    void ToggleStability(bool on);

    void OnSteeringSensitivityChange(float v);
    void OnTiltSensitivityChange(float v);
    void OnJoypadSensitivityChange(float v);
    void OnJoystickSensitivityChange(float v);
    void OnStabilityChange(float v);
    void OnMusicVolumeChange(float v);
    void OnSFXVolumeChange(float v);
    void OnVoiceVolumeChange(float v);
    void OnMasterVolumChange(float v);
    static void _OnMusicVolumeChange(float v);
    static void _OnSFXVolumeChange(float v);
    void OnCameraHeightChange(float v);
    void OnCameraDistanceChange(float v);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void StoreToggle(const char* key, bool on);
    void StoreSensitivity(const char* key, const char* logText, float v);
};
