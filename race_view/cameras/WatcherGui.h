#pragma once
// The watcher's drone camera: flies the chase camera's director object around a target (the
// ball or a car) that it always looks at, with buttons or the keyboard, orbits while the
// interface is hidden for a picture, and likes the watched car. Its first child camera draws
// the view from the camera body, above the chase camera.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class PhysicMaterial;
class Rigidbody;
class SphereCollider;
class Transform;
class UILabel;
}
class NetworkRigidbody;

class WatcherGui : public engine::Behaviour {
public:
    static engine::Ref<WatcherGui> instance;
    // The first camera among the watcher's children on / off, when a watcher exists.
    static void EnableCamera();
    static void DisableCamera();

    WatcherGui();
    WatcherGui(const WatcherGui&) = default;

    engine::Ref<engine::GameObject> lookatButton, followButton, linkButton, stepButton, playpauseButton, pauseButton;
    engine::Ref<engine::GameObject> effectsPanel;
    std::vector<engine::Ref<engine::GameObject>> defaultEffects;
    engine::Ref<engine::GameObject> moveLeftButton, moveRightButton, moveUpButton, moveDownButton;
    engine::Ref<engine::GameObject> rotateLeftButton, rotateRightButton, rotateUpButton, rotateDownButton;
    engine::Ref<engine::GameObject> zoomInButton, zoomOutButton;
    engine::Ref<engine::Transform> targetCam;
    engine::Ref<engine::Transform> targetHelmet;
    std::shared_ptr<engine::PhysicMaterial> mater;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::SphereCollider> sp;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<NetworkRigidbody> TargetCar;
    engine::Ref<engine::GameObject> LikeButton;
    engine::Ref<engine::UILabel> TargetLabel;
    bool snapShotMode = false;
    bool autoRotateCamera = false;
    float autoRotateDistance = 1.0f;
    engine::Vector3 autoRotateCameraPos = engine::Vector3::zero();
    engine::Ref<engine::Transform> SelfieStickObject;
    float deltaTime = 0.0f, lastRealtime = 0.0f;
    int mask = 0;
    bool focusToggled = false, blurToggled = false;
    engine::Ref<engine::GameObject> timeXGui;
    bool _link = false;
    engine::Vector3 moveVector = engine::Vector3::zero();
    engine::Vector2 rotateVector{0.0f, 0.0f};
    engine::Vector3 camRight = engine::Vector3::right(), camUp = engine::Vector3::up();
    bool useKeyboard = false;
    float colliderRadius = 1.0f;

    void Open();
    void Close();
    void TogglePlayPause();
    void LikeClicked();
    void FocusClicked();
    void BlurClicked();
    void moveLeft(bool pressed);
    void moveRight(bool pressed);
    void moveUp(bool pressed);
    void moveDown(bool pressed);
    void rotateLeft(bool pressed);
    void rotateRight(bool pressed);
    void rotateUp(bool pressed);
    void rotateDown(bool pressed);
    void zoomIn(bool pressed);
    void zoomOut(bool pressed);
    void ToggleLink() { Setlink(!_link); }
    void Setlink(bool on);
    bool Link() const { return _link; }
    void ToggleLookAt() {}
    void HideAllControls();
    void ShowAllControls();
    bool SnapShotMode() const { return snapShotMode; }
    void SetSnapShotMode(bool on) { snapShotMode = on; }
    bool AutoRotateCamera() const { return autoRotateCamera; }
    void SetAutoRotateCamera(bool on);

    // One camera step of dt real seconds.
    void CameraStep(float dt);
    engine::Vector3 LookAtPoint() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool online() const;
    float TimedStep();
    void ReadKeys();
    void ShowTarget();
    void LinkButtonByDistance();
    bool closed_ = true;
    int lastStepFrame_ = -1;
};
