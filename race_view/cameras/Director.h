/*
 * Keeps the state of a camera made of two parts: a stick that input moves, and a body that is
 * drawn after it. Each CameraStep reads moveVector and rotateVector, moves SelfieStickObject by
 * them and then lets targetCam follow, by forces on its rigidbody while the clock runs or by
 * direct moves while it stands. Steps come from OnPhysicsStep, or from OnFrame at time scale zero,
 * and both are measured in real seconds so that the camera still flies in a frozen game.
 * DirectorButton reaches the open object through instance.
 */
#pragma once
// The photo mode of a race: freezes the game (single player), flies the chase camera's
// director object with buttons or finger drags, looks at or follows the car, steps or plays
// the game slowly and switches the camera filters.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class DepthOfField;
class PhysicMaterial;
class Rigidbody;
class SphereCollider;
class Transform;
class UILabel;
class UISlider;
}
class GameSession;

class Director : public engine::Behaviour {
public:
    static bool IsVisible;
    // The open director (set when made, cleared when destroyed).
    static engine::Ref<Director> instance;

    Director();
    Director(const Director& o);

    engine::Ref<engine::GameObject> lookatButton, followButton, linkButton, stepButton, playpauseButton, pauseButton;
    engine::Ref<engine::GameObject> effectsPanel;
    std::vector<engine::Ref<engine::GameObject>> defaultEffects;
    engine::Ref<engine::GameObject> DOFsliderObject;
    engine::Ref<engine::UISlider> DOFslider;
    engine::Ref<engine::GameObject> moveLeftButton, moveRightButton, moveUpButton, moveDownButton;
    engine::Ref<engine::GameObject> rotateLeftButton, rotateRightButton, rotateUpButton, rotateDownButton;
    engine::Ref<engine::GameObject> zoomInButton, zoomOutButton;
    // The camera body. Without it CameraStep still counts down a pending single step but moves
    // nothing.
    engine::Ref<engine::Transform> targetCam;
    engine::Ref<engine::Transform> targetHelmet;
    bool controlPosition = false, controlRotation = false;
    float movementSpeed = 10.0f;
    float rotationSpeed = 10.0f;
    std::shared_ptr<engine::PhysicMaterial> mater;
    // The rigidbody that DriveBody and AutoRotate push. While it is null CameraStep logs an error
    // and skips the stick, the body and the orbit.
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::SphereCollider> sp;
    bool snapShotMode = false;
    bool autoRotateCamera = false;
    float autoRotateDistance = 1.0f;
    // The orbit's goal in world space. Every orbit step shifts it by rotateVector and then puts it
    // back at autoRotateDistance from the car, so it carries over from step to step.
    engine::Vector3 autoRotateCameraPos = engine::Vector3::zero();
    float followHeight = 0.0f;
    // With _shouldLookAt the stick is aimed at LookAtPoint(), and turning input shifts it instead
    // of rotating it. The link button can only appear while _shouldPlay is false.
    bool _shouldFollow = false, _shouldLookAt = false, _shouldPlay = true;
    // The pose the camera body strives for. Input changes this object first, and the body reaches
    // it with a delay unless _link is set.
    engine::Ref<engine::Transform> SelfieStickObject;
    // Real seconds, not game time. deltaTime covers everything since lastRealtime was last
    // written, so a long gap between steps gives one large step.
    float deltaTime = 0.0f, lastRealtime = 0.0f;
    // The layers that the collision rays of the stick and the body can hit.
    int mask = 0;
    engine::Ref<engine::DepthOfField> dof;
    engine::Ref<engine::UILabel> dofValueLabel;
    // Real seconds left of a single step. Zero or less means that no step is pending, so the
    // initial -1 leaves the clock alone.
    float pauseFor = -1.0f;
    bool focusToggled = false, blurToggled = false, DOFToggled = false;
    float Dofvalue = 0.0f;
    engine::Ref<engine::GameObject> timeXGui;
    float timeXScale = 1.0f;
    // While set, OnFrame copies the stick's pose to the camera and PullBody adds no forces.
    bool _link = false;
    engine::Ref<GameSession> session;
    std::vector<engine::Ref<engine::GameObject>> toEnableOnClose;
    engine::Vector3 moveVector = engine::Vector3::zero();
    // x turns about the stick's up axis and y about its right axis. In look-at mode and in the
    // orbit the same values shift a position instead.
    engine::Vector2 rotateVector{0.0f, 0.0f};
    // The directions for moveVector.x and moveVector.y. The z part uses the camera's current
    // forward instead.
    engine::Vector3 camRight = engine::Vector3::right(), camUp = engine::Vector3::up();
    int _moveLeft = 0, _moveRight = 0, _moveUp = 0, _moveDown = 0, _rotateUp = 0, _rotateDown = 0;
    int _zoomIn = 0, _zoomOut = 0, _rotateRight = 0, _rotateLeft = 0;
    bool useKeyboard = false;
    int scrollSpeed = 1;
    float zoomFadeTime = 0.2f, zoomTime = 0.0f;
    float panSpeed = 1.0f;
    float colliderRadius = 1.0f;
    engine::Vector2 start{0.0f, 0.0f};
    bool mouseMovement = true;

    void Open();
    void Close();
    void TogglePlayPause();
    void PauseClicked();
    void PlayStep();
    void ToggleTimeX();
    void ToggleFollow();
    void ToggleLookAt();
    void ToggleLink();
    void FocusClicked();
    void BlurClicked();
    void DOFClicked();
    void DOFChange(float value);
    void OnDOFSliderPressed() { mouseMovement = false; }
    void OnDOFSliderReleased() { mouseMovement = true; }
    // The ten held handlers get true when a hold starts and false when it ends.
    // DirectorButton::Hold sends each change once, so its calls for one button alternate.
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
    void setTarget(engine::GameObject* car);

    bool SnapShotMode() const { return snapShotMode; }
    void SetSnapShotMode(bool on);
    bool AutoRotateCamera() const { return autoRotateCamera; }
    void SetAutoRotateCamera(bool on);
    bool shouldFollow() const { return _shouldFollow; }
    void SetshouldFollow(bool on);
    bool shouldLookAt() const { return _shouldLookAt; }
    void SetshouldLookAt(bool on);
    bool shouldPlay() const { return _shouldPlay; }
    void SetshouldPlay(bool on);
    // The engine takes the name link() for its handles.
    bool Link() const { return _link; }
    void Setlink(bool on);

    // The finger-drag handlers (finger 0 is the mouse without touches).
    void OnFingerMoveBegin(int finger, engine::Vector2 position);
    void OnFingerMove(int finger, engine::Vector2 position);
    void OnFingerMoveEnd(int finger, engine::Vector2 position);

    // One camera step of dt real seconds.
    void CameraStep(float dt);
    // Moves obj by m unless the wall and ground layers stop it; slides along a hit surface.
    void MoveWithCollision(engine::Transform* obj, engine::Vector3 m) const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Event subscriptions belong to one object. Copying therefore starts with empty tokens, and
    // assigning keeps the target's own, so a copied director never shares the handlers of its
    // source.
    struct FingerTokens {
        engine::EventToken begin, move, end;
        FingerTokens() = default;
        FingerTokens(const FingerTokens&) {}
        FingerTokens& operator=(const FingerTokens&) { return *this; }
    };

    bool connected() const;
    float TimedStep();
    void ShowControls(bool show);
    void ShowToggle(engine::GameObject* button, bool on) const;
    void SetPlaySprite();
    void PlaceOutsideWalls();
    void FindDepthOfField();
    engine::Vector3 LookAtPoint() const;
    engine::GameObject* PlayerCar() const;
    void MoveStick(float dt);
    void DriveBody(float dt);
    void AutoRotate(float dt);
    void LinkButtonByDistance();
    FingerTokens fingers_;
    bool closed_ = true;
    bool dragOnWidget_ = false;   // a drag that began on a button or slider turns nothing
    // The frame of the latest camera step. OnFrame compares it with the current frame to avoid a
    // second step; -1 stands for no step yet.
    int lastStepFrame_ = -1;
};
