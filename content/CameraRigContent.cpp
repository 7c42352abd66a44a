#include "content/CameraRigContent.h"
#include "content/HudLayout.h"

#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/CamFixTo.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAt.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/CameraObstruct.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/SoccerCamera.h"
#include "ui/SettingsApply.h"

using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

std::shared_ptr<engine::AnimationClip> IntroClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("Intro");
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 20.0f, kIntroLength, 0.0f));
    clip->SetCurve("", "localPosition.z", engine::AnimationCurve::Linear(0.0f, 30.0f, kIntroLength, 0.0f));
    return clip;
}

std::shared_ptr<engine::RuntimeAnimatorController> Controller(const char* boolName) {
    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    engine::AnimatorStateDesc idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    if (boolName) {
        engine::AnimatorParameterDesc shaky;
        shaky.name = boolName;
        shaky.type = engine::AnimatorControllerParameterType::Bool;
        controller->parameters.push_back(shaky);
    }
    return controller;
}

GameObject* MakeRig(bool hold) {
    GameObject* rig = GameObject::Create("CameraRig");
    rig->SetActive(false);
    rig->AddComponent<engine::Camera>()->cullingMask = kWorldCullingMask;
    auto* soccer = rig->AddComponent<SoccerCamera>();

    GameObject* shake = Child(rig, "ShakeAnimator");
    shake->AddComponent<engine::Animator>()->runtimeAnimatorController = Controller("shaky");
    GameObject* cam = Child(shake, "Camera");
    cam->AddComponent<engine::Camera>()->cullingMask = kWorldCullingMask;
    auto* anim = cam->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->clip = IntroClip();
    cam->AddComponent<engine::LensFlare>();
    cam->AddComponent<BoostCamera>();
    // Off until the quality and the player's switch allow it (SettingsApply, on start).
    auto* blur = cam->AddComponent<engine::MotionBlur>();
    blur->SetEnabled(false);
    rig->AddComponent<SettingsApply>()->motionBlur = blur;
    GameObject* fade = Child(cam, "FadeOverlay");
    auto* fadeAnim = fade->AddComponent<engine::Animator>();
    fadeAnim->runtimeAnimatorController = Controller(nullptr);
    fadeAnim->SetEnabled(false);
    Child(rig, "CameraObstruct")->AddComponent<CameraObstruct>();

    soccer->cam = cam;
    soccer->ShakeAnimator = shake;
    soccer->DirectorObj = GameObject::Create("DirectorObj");
    soccer->oldBallCam = rig->AddComponent<CamSmoothLookAtFromPos>();
    soccer->oldDashCam = rig->AddComponent<CamFixTo>();
    soccer->oldFixedCam = rig->AddComponent<CamSmoothLookAt>();
    soccer->oldDriftCam = rig->AddComponent<CamSmoothFollow>();
    soccer->oldFrontCam = rig->AddComponent<CamSmoothFollow>();
    soccer->oldDriftCam->followVelocity = true;
    soccer->oldFrontCam->followVelocity = false;
    if (!hold) rig->SetActive(true);
    return rig;
}

} // namespace

GameObject* BuildCameraRig() { return MakeRig(false); }

void AddCarCameras(GameObject* car) {
    car->AddComponent<CarCameras>();
    Child(car, "OnboardCamPos", Vector3(0.0f, 1.1f, 0.2f));
    Child(car, "CamLookat", Vector3(0.0f, 0.8f, 0.0f));
    Child(car, "BallDirMarker", Vector3(0.0f, 2.0f, 0.0f))->AddComponent<LookAtTheTarget>();
    Child(car, "ConeMarker", Vector3(0.0f, 1.6f, 1.5f))->AddComponent<LookAtTheTarget>();
}

void RegisterCameraRigContent() {
    using engine::KeyCode;
    engine::Input::SetAxisKeys("Sideways", {KeyCode::J, KeyCode::L});
    engine::Input::SetAxisKeys("Upwards", {KeyCode::U, KeyCode::O});
    engine::Input::SetAxisKeys("Forwards", {KeyCode::K, KeyCode::I});
    engine::Resources::RegisterTemplate("CameraRig", [] { return MakeRig(false); });
}

} // namespace content
