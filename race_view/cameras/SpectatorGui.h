#pragma once
// The spectator camera of a watched online match (the screen "SpectatorGui"): follows one car
// or flies a free camera by touch gestures, freezes, steps or plays the game at several
// speeds, switches the focus and blur filters, and in a full replay shows and sets the replay
// position. The chase camera copies the pose of its director object, which this screen moves,
// while a free view is on.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class PhysicMaterial;
class Transform;
class UILabel;
class UISlider;
}
class GameSession;
class NetworkRigidbody;

class SpectatorGui : public engine::Behaviour {
public:
    enum class CameraView { FreeView = 0, SoftAttach = 1, PlayerView = 2 };
    static constexpr float kSpeeds[] = {2.0f, 1.0f, 0.5f, 0.25f, 0.125f};
    static constexpr const char* kSpeedKeys[] = {"2x", "1x", "0.5x", "0.25x", "0.125x"};
    static constexpr float kHintRetire = 50.0f;   // pixels of two-finger movement in one frame

    static bool IsVisible;
    static engine::Ref<SpectatorGui> instance;
    // Kept by the open screen: whether the chase camera copies its director object.
    static bool shouldFollow;
    static bool ShouldFollow() { return shouldFollow; }
    static const char* ViewName(CameraView view);

    SpectatorGui();
    SpectatorGui(const SpectatorGui&) = default;

    engine::Ref<engine::Camera> cam;
    CameraView cameraView = CameraView::PlayerView;
    engine::Ref<engine::GameObject> ChangeViewButton, ChangePlayerButton;
    engine::Ref<engine::GameObject> TimeXGui, PlaypauseButton, PauseButton, StepButton;
    engine::Ref<engine::UISlider> timeSlider;
    engine::Ref<engine::UILabel> timeLabel;
    engine::Ref<engine::GameObject> effectsPanel;
    std::vector<engine::Ref<engine::GameObject>> defaultEffects;
    engine::Ref<engine::Transform> targetCam;
    float movementSpeed = 10.0f, rotationSpeed = 10.0f;
    engine::Ref<engine::GameObject> mobileTips;
    float zoomFadeTime = 0.2f, zoomTime = 0.0f;
    bool gestureEnable = false;
    engine::Vector2 twoFingerDrag{0.0f, 0.0f};
    engine::Vector3 attachVector = engine::Vector3::zero();
    engine::Ref<engine::GameObject> pinchTip, rotateTip, panTip;
    int pinchDone = 0, rotateDone = 0, panDone = 0;
    engine::Ref<engine::Transform> SelfieStickObject;
    float deltaTime = 0.0f, lastRealtime = 0.0f;
    float fixedDeltaTime = 0.0f, lastFixedRealtime = 0.0f;
    int mask = 0;
    float timeXScale = 1.0f;
    float pauseFor = -1.0f;
    bool focusToggled = false, blurToggled = false;
    engine::Ref<GameSession> session;
    bool _shouldPlay = true;
    engine::Vector3 moveVector = engine::Vector3::zero();
    engine::Vector2 rotateVector{0.0f, 0.0f};
    bool useKeyboard = false;
    float colliderRadius = 1.0f;
    float smoothedMovementSpeed = 0.0f, smoothedRotationSpeed = 0.0f;
    engine::Vector3 targetPos = engine::Vector3::zero();
    engine::Quaternion targetRot = engine::Quaternion::identity();

    void Open();
    void Close();
    void ChangeCameraView();
    void ChangePlayer();
    void ToggleTimeX();
    void TogglePlayPause();
    void PauseClicked();
    void PlayStep();
    void FocusClicked();
    void BlurClicked();
    void OnReplaySliderChanged(float value);
    void RefreshTime(float time);
    bool shouldPlay() const { return _shouldPlay; }
    void SetshouldPlay(bool on);

    // One camera step of dt real seconds.
    void CameraStep(float dt);
    // The gestures of this frame's fingers.
    void ReadGestures();
    // The watched car (the session's player car), or none.
    engine::GameObject* Watched() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine StartWhenSessionFound();
    bool online() const;
    void RefreshHints();
    void Retire(engine::Ref<engine::GameObject>& tip, int& done, const char* preference);
    void RefreshLabels();
    void ShowControls(bool show);
    void SetPlaySprite();
    void EnterSoftAttach();
    void Follow();
    engine::GameObject* Ball() const;
    float TimedFixedStep();
    bool open_ = false;
    bool refreshing_ = false;   // the slider follows the clock: no seek back
    int lastStepFrame_ = -1;
};
