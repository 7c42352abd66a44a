#pragma once
// The chase camera rig of every driving scene: the integrated follow step or one of the
// old follow scripts, the intro flight, the boost switch and the jump shake.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Plane.h"
#include "engine/Ray.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "race_view/cameras/CamType.h"

class CamFixTo;
class CamSmoothFollow;
class CamSmoothLookAt;
class CamSmoothLookAtFromPos;
class CarCameras;
class GameSession;
namespace engine { class Animation; class Animator; class Camera; class LensFlare; }

class SoccerCamera : public engine::Behaviour {
public:
    static engine::Ref<SoccerCamera> Instance;

    engine::Ref<engine::GameObject> cam;
    bool oldCameraSystem = true;
    engine::Ref<CamSmoothLookAtFromPos> oldBallCam;
    engine::Ref<CamFixTo> oldDashCam;
    engine::Ref<CamSmoothLookAt> oldFixedCam;
    engine::Ref<CamSmoothFollow> oldDriftCam;
    engine::Ref<CamSmoothFollow> oldFrontCam;
    CamType current = CamType::None;
    CamType currentOfList = CamType::None;
    std::vector<CamType> camList;
    // The scene plays a ball toward goals (taken at start). Without one the ball type, which
    // the session selects in every mode, shows the front view: a ball lying behind the car
    // would turn the view round.
    bool ballGame = true;
    engine::Ref<GameSession> session;
    engine::Ref<engine::LensFlare> flare;
    engine::Ref<engine::Animation> camAnim;
    engine::Ref<engine::Animator> alphaAnim;
    float CamDistance = 7.6f;
    float CamHeight = 2.93f;
    float camDistance = 7.6f;
    float camHeight = 2.93f;
    float GroundDamping = 4.0f;
    float WallDamping = 1.0f;
    float AirDamping = 1.0f;
    // The shake animator's object; other parts hang their collision shake on it.
    engine::Ref<engine::GameObject> ShakeAnimator;
    engine::Ref<engine::GameObject> DirectorObj;
    engine::Plane groundPlane;
    engine::Ray camBallRay;
    float deltaTime = 0.0f;
    engine::Vector3 damped_forward = engine::Vector3::forward();
    engine::Vector3 damped_normal = engine::Vector3::up();
    float damping = 0.0f;
    engine::Vector3 targetForward = engine::Vector3::zero();
    engine::Vector3 targetNormal = engine::Vector3::zero();
    engine::Vector3 targetCamPos = engine::Vector3::zero();
    bool shouldCamShake = false;
    bool DebugTargetPos = true;
    int nextCalls = 0;

    bool OldCameraSystem() const { return oldCameraSystem; }
    void SetOldCameraSystem(bool old);
    CamType Current() const { return current; }
    void SetCurrent(CamType type);
    engine::Camera* camera();
    bool shouldFollow() const;

    void Follow(engine::GameObject* car);
    void SetCamDistance();
    void SetCamHeight();
    void BuildCamList();
    CamType GetNext() const;
    void Next();
    // The type's view as shown (see ballGame).
    CamType shownView() const;
    // The views the camera button steps through: the ball view in a ball game, the front view,
    // the drift and fixed views when switched on, the dash view.
    std::vector<CamType> Views() const;
    // The camera button: the view after the one shown, through the HUD when there is one.
    void NextView();
    void SwitchCam();
    void SwitchToBallCam();
    void SwitchToFrontCam();
    void SwitchToFixedCam();
    void update(float dt);
    void updateCam(engine::Vector3 carPos, engine::Vector3 forwardDir, engine::Vector3 normalDir);
    void updateDashCam();
    void updateFixedCam();
    void updateCutScene() {}
    void updateBoost() {}
    float PlayIntro();
    void StopIntro();
    void BoostCamera(bool ff);
    void ShakeCam(bool ff);
    void StopShake();
    std::string GetCameraName() const;
    static float clampedAngle(float angle);
    static engine::Vector3 clampedEular(engine::Vector3 angles);

protected:
    void OnCreate() override;
    engine::Routine Begin();
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    CarCameras* carCameras() const;
    void Blend(float dt);
    void BallGroundLift();
    void RunOldScripts();
    engine::Animator* shakeAnimator() const;
    engine::Ref<engine::Camera> _camera;
};
