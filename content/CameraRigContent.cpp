/*
 * Builds the driving scene's camera rig, the car's camera anchors, the black background camera and
 * the keys for free movement. The rig is a chain: the follow scripts sit on the root, the shake
 * animator on its child, and the intro clip moves the camera below that, so the motions add up
 * instead of overwriting each other. SoccerCamera on the root is given the parts and the five
 * follow scripts. All of this is wired while the rig is inactive, and switching it on comes last.
 */
#include "content/CameraRigContent.h"
#include "content/DirectorScreen.h"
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
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/CameraFadeAnimation.h"
#include "race_view/cameras/CameraSafeArea.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SafeAreaBackgroundCamera.h"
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

// The parent is set without keeping the world pose, so local is measured from the parent wherever
// that stands.
GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// Moves the camera relative to its shake parent: 20 up and 30 along z at the start, 10 and 15
// after 1.5 seconds, 0 and 0 at the end. The curves must end at 0, or the camera would stay off
// the place the rig gives it. There is no curve for x.
std::shared_ptr<engine::AnimationClip> IntroClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("Intro");
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 20.0f, kIntroLength, 0.0f));
    clip->SetCurve("", "localPosition.z", engine::AnimationCurve::Linear(0.0f, 30.0f, kIntroLength, 0.0f));
    return clip;
}

// The single state is given no clip, so the controller moves nothing by itself. A name adds a bool
// parameter that scripts can set; null leaves the controller without parameters.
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

// An effect's place in fects is its number, so the order of calls in AddCameraFilters matters: one
// added in the middle would shift all the later numbers. Each is disabled before it is listed and
// stays off until something enables it.
template <class T> T* Filter(GameObject* cam, EffectsManager* manager) {
    T* effect = cam->AddComponent<T>();
    effect->SetEnabled(false);
    manager->fects.emplace_back(effect);
    return effect;
}

// A saturation of 0 drops the colour and 1 leaves it alone. Sepia is thus a grey picture tinted by
// gains of 1.08, 0.86 and 0.58, while black and white keeps equal gains and adds contrast.
engine::ColorCorrection* Look(GameObject* cam, EffectsManager* manager, float saturation, engine::Color gain, float contrast = 1.0f) {
    auto* look = Filter<engine::ColorCorrection>(cam, manager);
    look->saturation = saturation;
    look->channelGain = gain;
    look->contrast = contrast;
    return look;
}

// The numbered filters of the photo modes, all off: 0 sepia, 1 black and white, 2 vivid,
// 3 focus, 4 the boost's radial blur, 5 glow, 6 bloom, 7 cold, 8 blur, 9 depth of field.
void AddCameraFilters(GameObject* rig, GameObject* cam) {
    auto* manager = rig->AddComponent<EffectsManager>();
    Look(cam, manager, 0.0f, engine::Color(1.08f, 0.86f, 0.58f, 1.0f));
    Look(cam, manager, 0.0f, engine::Color::white(), 1.1f);
    Look(cam, manager, 1.7f, engine::Color::white(), 1.15f);
    auto* focus = Filter<engine::DepthOfField>(cam, manager);
    focus->focalPoint = 0.5f;
    focus->focalSize = 0.12f;
    focus->blurSize = 3.0f;
    auto* radial = Filter<engine::RadialBlur>(cam, manager);
    radial->blurStrength = 0.0f;
    Filter<engine::Glow>(cam, manager)->glowIntensity = 1.2f;
    Filter<engine::Bloom>(cam, manager)->bloomThreshold = 0.45f;
    Look(cam, manager, 0.8f, engine::Color(0.78f, 0.94f, 1.22f, 1.0f));
    // The same effect as number 3, but with a focal size of 0 in place of 0.12.
    auto* blur = Filter<engine::DepthOfField>(cam, manager);
    blur->focalSize = 0.0f;
    blur->blurSize = 3.0f;
    auto* dof = Filter<engine::DepthOfField>(cam, manager);
    dof->focalSize = 0.25f;
    dof->SetFocalLength(10.0f);
}

// The rig is inactive from the start, so that its components do not come to life with half of
// their references empty. With hold set it is returned that way, and the caller must activate it
// once its own changes are made.
GameObject* MakeRig(bool hold) {
    GameObject* rig = GameObject::Create("CameraRig");
    rig->SetActive(false);
    rig->AddComponent<engine::Camera>()->cullingMask = kWorldCullingMask;
    auto* soccer = rig->AddComponent<SoccerCamera>();

    GameObject* shake = Child(rig, "ShakeAnimator");
    shake->AddComponent<engine::Animator>()->runtimeAnimatorController = Controller("shaky");
    GameObject* cam = Child(shake, "Camera");
    auto* view = cam->AddComponent<engine::Camera>();
    view->cullingMask = kWorldCullingMask;
    view->fieldOfView = 50.0f;   // the boost camera's normal view
    auto* anim = cam->AddComponent<engine::Animation>();
    // Otherwise the intro could start as soon as the rig is activated, whether it is wanted or
    // not.
    anim->playAutomatically = false;
    anim->clip = IntroClip();
    cam->AddComponent<engine::LensFlare>();
    cam->AddComponent<CameraSafeArea>();
    AddCameraFilters(rig, cam);
    // The boost's own shake, apart from the rig's collision shake.
    GameObject* boostShake = Child(rig, "BoostShake");
    boostShake->AddComponent<engine::Animator>()->runtimeAnimatorController = Controller("shaky");
    // BoostShake stands beside the camera's branch and has nothing below it, so its animator
    // cannot move the camera through the hierarchy. BoostCamera gets it by reference instead.
    cam->AddComponent<BoostCamera>()->thisAnimator = boostShake->GetComponent<engine::Animator>();
    // Off until the quality and the player's switch allow it (SettingsApply, on start).
    auto* blur = cam->AddComponent<engine::MotionBlur>();
    blur->SetEnabled(false);
    rig->AddComponent<SettingsApply>()->motionBlur = blur;
    GameObject* fade = Child(cam, "FadeOverlay");
    auto* fadeAnim = fade->AddComponent<engine::Animator>();
    fadeAnim->runtimeAnimatorController = Controller(nullptr);
    fadeAnim->SetEnabled(false);
    fade->AddComponent<CameraFadeAnimation>();
    Child(rig, "CameraObstruct")->AddComponent<CameraObstruct>();

    soccer->cam = cam;
    soccer->ShakeAnimator = shake;
    // Made at the top level and not under rig, so this pose does not move along with the rig.
    soccer->DirectorObj = GameObject::Create("DirectorObj");
    soccer->oldBallCam = rig->AddComponent<CamSmoothLookAtFromPos>();
    soccer->oldDashCam = rig->AddComponent<CamFixTo>();
    soccer->oldFixedCam = rig->AddComponent<CamSmoothLookAt>();
    // Two scripts of one class share the object, and a lookup by type could not tell them apart.
    // SoccerCamera's two fields do, and followVelocity is what sets their behaviour apart.
    soccer->oldDriftCam = rig->AddComponent<CamSmoothFollow>();
    soccer->oldFrontCam = rig->AddComponent<CamSmoothFollow>();
    soccer->oldDriftCam->followVelocity = true;
    soccer->oldFrontCam->followVelocity = false;
    if (!hold) rig->SetActive(true);
    return rig;
}

} // namespace

GameObject* BuildCameraRig() { return MakeRig(false); }

// A culling mask of 0 means no object is drawn; the camera only clears to black. Its depth of -100
// puts it before the others, so black remains wherever their views do not reach.
GameObject* BuildBackgroundCamera() {
    GameObject* go = GameObject::Create("SafeAreaBackgroundCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->depth = -100.0f;
    cam->cullingMask = 0;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    go->AddComponent<SafeAreaBackgroundCamera>();
    return go;
}

// The anchors are children of the car, so they ride and turn with it, and their offsets are in its
// local space. They are told apart by name, so the spelling must stay as it is.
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
    // The template gives a rig that is already switched on, just as BuildCameraRig does.
    engine::Resources::RegisterTemplate("CameraRig", [] { return MakeRig(false); });
    RegisterDirectorScreen();
}

} // namespace content
