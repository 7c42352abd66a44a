/*
 * Places the chase camera rig. While the director or spectator screen has control, OnFrame copies
 * the director object's pose and the late step does nothing. Otherwise OnFrame clears the local
 * offset of cam, and OnLateFrame runs one of two follow systems, chosen by oldCameraSystem: the
 * integrated step, where Blend smooths a heading and an up vector and updateCam turns them into a
 * pose, or the old script that SwitchCam left enabled. Code that asks which view is on screen goes
 * through shownView, because current can hold a type the scene does not show. Follow has to run
 * once session, ball and car exist.
 */
#include "race_view/cameras/SoccerCamera.h"

#include <algorithm>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "menus/MobileSettings.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/CamFixTo.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAt.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/CameraCycle.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/hud/TakeThings.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

engine::Ref<SoccerCamera> SoccerCamera::Instance;

namespace {

// A vector too short to have a direction becomes zero instead of a division by almost nothing;
// callers test for that zero.
Vector3 NormalizedOrZero(Vector3 v) { return v.magnitude() > 1e-5f ? v.normalized() : Vector3::zero(); }

void Enable(engine::Behaviour* script, bool on) {
    if (script) script->SetEnabled(on);
}

// The rumble lives on the input relay; it answers these calls by name.
void Rumble(const char* call) {
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->ReceiveMessage(call, engine::Value{});
}

} // namespace

void SoccerCamera::OnCreate() {
    Instance = this;
    // ShakeCam schedules and cancels StopShake by this string, so both spellings must stay equal.
    RegisterMessage("StopShake", &SoccerCamera::StopShake);
    RegisterMessage("NextView", &SoccerCamera::NextView);
    if (engine::GameObject* c = cam.get()) {
        camAnim = c->GetComponent<engine::Animation>();
        alphaAnim = c->GetComponentInChildren<engine::Animator>(true);
        flare = c->GetComponent<engine::LensFlare>();
    }
    for (engine::Behaviour* s : std::initializer_list<engine::Behaviour*>{
             oldBallCam.get(), oldDashCam.get(), oldFixedCam.get(), oldDriftCam.get(), oldFrontCam.get()})
        Enable(s, false);
    // BallGroundLift reads only the normal of this plane and writes the 0.15 again itself, so
    // change the two together.
    groundPlane = engine::Plane(Vector3::up(), -0.15f);
    oldCameraSystem = !MobileSettings::isNewCameraSystem();
    SwitchCam();
}

void SoccerCamera::OnStart() { StartRoutine(Begin()); }

// Decides once whether the scene has goals, then waits frame by frame, since the session or its
// car may appear later than the rig. Follow runs a single time, when both are there.
engine::Routine SoccerCamera::Begin() {
    session = GameSession::Instance;
    const auto& goals = FootballGoal::all;
    // An empty reference left in the list does not count as a goal.
    ballGame = std::any_of(goals.begin(), goals.end(), [](const engine::Ref<FootballGoal>& g) { return static_cast<bool>(g); });
    BuildCamList();
    while (!session || !session->playerCar) {
        co_await engine::NextFrame();
        if (!session) session = GameSession::Instance;
    }
    Follow(session->playerCar.get());
}

void SoccerCamera::OnDestroyed() {
    // If another rig has taken over Instance meanwhile, its entry stays.
    if (Instance.get() == this) Instance = nullptr;
}

// camAnim, alphaAnim and flare are absent here because OnCreate looks them up from cam.
void SoccerCamera::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cam);
    map.Remap(oldBallCam);
    map.Remap(oldDashCam);
    map.Remap(oldFixedCam);
    map.Remap(oldDriftCam);
    map.Remap(oldFrontCam);
    map.Remap(ShakeAnimator);
    map.Remap(DirectorObj);
}

// The enabled flags of the old scripts depend on this switch, so SwitchCam must follow each change
// of it.
void SoccerCamera::SetOldCameraSystem(bool old) {
    oldCameraSystem = old;
    SwitchCam();
}

void SoccerCamera::SetCurrent(CamType type) {
    current = type;
    SwitchCam();
}

engine::Camera* SoccerCamera::camera() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    return _camera.get();
}

// While this is true the rig belongs to the director object: OnFrame copies that pose and
// OnLateFrame leaves it alone.
bool SoccerCamera::shouldFollow() const { return Director::IsVisible || SpectatorGui::ShouldFollow(); }

// Null without a session, or when the session's carCam is of another type; each caller has to
// handle that.
CarCameras* SoccerCamera::carCameras() const {
    return session ? dynamic_cast<CarCameras*>(session->carCam.get()) : nullptr;
}

// Points all five old scripts at the car, enabled or not, so a later view change needs no new
// setup. Without a ball it gives up before touching any of them. Distance and height are worked
// out again here because the new car may bring its own values.
void SoccerCamera::Follow(engine::GameObject* car) {
    if (!session) session = GameSession::Instance;
    if (!session || !session->myBall) {
        Debug::LogError("ball is null", gameObject());
        return;
    }
    CarCameras* anchors = carCameras();
    if (!anchors) Debug::LogWarning("the followed car has no CarCameras", gameObject());
    SetCamDistance();
    SetCamHeight();
    engine::Rigidbody* ballBody = session->myBall->rigidbody.get();
    if (CamSmoothLookAtFromPos* ball = oldBallCam.get()) {
        ball->pos = car;
        ball->SetTarget(car);
        ball->rigid = ballBody;
    }
    if (CamFixTo* dash = oldDashCam.get()) dash->Pos = anchors ? anchors->FixedCamPos.get() : nullptr;
    if (CamSmoothFollow* drift = oldDriftCam.get()) drift->target = car;
    if (CamSmoothLookAt* fixed = oldFixedCam.get()) fixed->SetTarget(anchors ? anchors->CamLookAt.get() : nullptr);
    if (CamSmoothFollow* front = oldFrontCam.get()) front->target = car;
}

// The stored preference is an offset, not a replacement: a base of 7.6 and a saved -1.0 give 6.6.
// The base comes from the car when it sets OverrideValues, otherwise from the rig. SetCamHeight
// works the same way.
void SoccerCamera::SetCamDistance() {
    CarCameras* anchors = carCameras();
    const float base = anchors && anchors->OverrideValues ? anchors->CamDistance : CamDistance;
    camDistance = base + engine::PlayerPrefs::GetFloat("CameraDistance", 0.0f);
}

void SoccerCamera::SetCamHeight() {
    CarCameras* anchors = carCameras();
    const float base = anchors && anchors->OverrideValues ? anchors->CamHeight : CamHeight;
    camHeight = base + engine::PlayerPrefs::GetFloat("CameraHeight", 0.0f);
}

// The front view always goes in first, so the list is never empty afterwards and currentOfList
// restarts at the front view. The dash view is not part of this list, although Views offers it.
void SoccerCamera::BuildCamList() {
    camList.clear();
    camList.push_back(CamType::FrontCam);
    if (PlayerPrefsWrapper::GetInt("DriftCamEnabled", 0) == 1) camList.push_back(CamType::DriftCam);
    if (PlayerPrefsWrapper::GetInt("FixedCamEnabled", 0) == 1) camList.push_back(CamType::FixedCam);
    currentOfList = camList.front();
}

// From the ball view this returns to the remembered list view instead of advancing.
CamType SoccerCamera::GetNext() const {
    if (current == CamType::BallCam) return currentOfList;
    if (camList.empty()) return current;
    int at = -1;
    for (std::size_t i = 0; i < camList.size(); ++i)
        if (camList[i] == current) at = static_cast<int>(i);
    // A type missing from the list leaves at = -1, which gives index 0. With three entries and the
    // last one current, (2 + 1) % 3 wraps to 0.
    return camList[static_cast<std::size_t>(at + 1) % camList.size()];
}

// The key and the pad step as the camera button does. A rig without a HUD only moves its
// type along the cycle list.
void SoccerCamera::Next() {
    ++nextCalls;
    if (TakeThings::instance) {
        NextView();
        return;
    }
    // SwitchCam is not called on this path, so the old scripts keep their enabled state.
    current = GetNext();
    if (current != CamType::BallCam) currentOfList = current;
}

CamType SoccerCamera::shownView() const { return ViewShown(current, ballGame, currentOfList); }

// Reads the preferences on each call, so a view switched on during play joins the cycle at the
// next press, while camList keeps what BuildCamList found.
std::vector<CamType> SoccerCamera::Views() const {
    return CameraCycle({ballGame, PlayerPrefsWrapper::GetInt("DriftCamEnabled", 0) == 1,
                        PlayerPrefsWrapper::GetInt("FixedCamEnabled", 0) == 1});
}

// Through the HUD, which also names the view and tells the car's anchors.
void SoccerCamera::NextView() {
    // Steps from the view on screen, not from current: with no goals current may be the ball type
    // while the front view shows.
    const CamType next = ViewAfter(Views(), shownView(), currentOfList);
    if (TakeThings* hud = TakeThings::instance.get()) {
        hud->setCam(next);
        return;
    }
    // Remembers the last view other than the ball view, so that the cycle can come back to it.
    if (next != CamType::BallCam) currentOfList = next;
    SetCurrent(next);
}

// Leaves at most one old script enabled, and none under the integrated system. RunOldScripts
// relies on these flags to pick the script it drives.
void SoccerCamera::SwitchCam() {
    const bool old = oldCameraSystem;
    const CamType view = shownView();
    Enable(oldBallCam.get(), old && view == CamType::BallCam);
    Enable(oldFrontCam.get(), old && view == CamType::FrontCam);
    Enable(oldDriftCam.get(), old && view == CamType::DriftCam);
    Enable(oldDashCam.get(), old && view == CamType::DashCam);
    Enable(oldFixedCam.get(), old && view == CamType::FixedCam);
}

void SoccerCamera::SwitchToBallCam() { SetCurrent(CamType::BallCam); }
void SoccerCamera::SwitchToFrontCam() { SetCurrent(CamType::FrontCam); }
void SoccerCamera::SwitchToFixedCam() { SetCurrent(CamType::FixedCam); }

void SoccerCamera::OnFrame() {
    engine::Transform* rig = transform();
    if (shouldFollow()) {
        if (DirectorObj)
            rig->SetPositionAndRotation(DirectorObj->transform()->position(), DirectorObj->transform()->rotation());
        return;
    }
    if (!cam) return;
    // Clears the offset an earlier clip or shake left on the camera, so it does not stay once the
    // effect is over.
    cam->transform()->SetLocalPosition(Vector3::zero());
    cam->transform()->SetLocalEulerAngles(Vector3::zero());
    // The intro clip's pose wins over the reset, whichever ran first this frame.
    if (camAnim && camAnim->isPlaying()) camAnim->Sample();
}

// update returns at once under the old system, so just one of the two systems moves the rig in a
// frame.
void SoccerCamera::OnLateFrame() {
    if (shouldFollow()) return;
    update(engine::Time::deltaTime());
    if (oldCameraSystem) RunOldScripts();
}

// The enabled script is driven from here, after the shouldFollow check, so it cannot pull the rig
// away from the director.
void SoccerCamera::RunOldScripts() {
    if (oldBallCam && oldBallCam->enabled()) oldBallCam->CustomLateUpdate();
    if (oldDashCam && oldDashCam->enabled()) oldDashCam->CustomLateUpdate();
    if (oldFixedCam && oldFixedCam->enabled()) oldFixedCam->CustomLateUpdate();
    if (oldDriftCam && oldDriftCam->enabled()) oldDriftCam->CustomLateUpdate();
    if (oldFrontCam && oldFrontCam->enabled()) oldFrontCam->CustomLateUpdate();
}

void SoccerCamera::update(float dt) {
    if (oldCameraSystem || !session || !session->carControl) return;
    // Must come before the switch: the placement below uses the vectors smoothed here. It also
    // runs for views that place nothing, so the vectors stay current.
    Blend(dt);
    const Vector3 carPos = session->carControl->transform()->position();
    switch (shownView()) {
    case CamType::BallCam:
        updateCam(carPos, damped_forward, damped_normal);
        BallGroundLift();
        break;
    case CamType::FrontCam:
    case CamType::DriftCam: updateCam(carPos, damped_forward, damped_normal); break;
    case CamType::DashCam: updateDashCam(); break;
    case CamType::FixedCam: updateFixedCam(); break;
    default: break;
    }
}

// Picks a target heading, a target up vector and a rate r from the car's state and the view, then
// moves the damped values part of the way there.
void SoccerCamera::Blend(float dt) {
    CarControl* car = session->carControl.get();
    const CamType view = shownView();
    targetForward = car->contactForward;
    targetNormal = car->contactNoraml;
    engine::Rigidbody* body = car->rigidbody();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    // At 1 unit per second or less the velocity says little about direction, so the contact
    // heading is kept.
    const bool moving = velocity.magnitude() > 1.0f;
    float r = GroundDamping;
    if (!car->grounded) {
        r = car->wallWalk ? WallDamping : AirDamping;
        // In the air the front view looks along the flight path, so a spinning car does not spin
        // the view.
        if (!car->wallWalk && view == CamType::FrontCam && moving) targetForward = velocity.normalized();
    }
    if (view == CamType::DriftCam && moving) targetForward = velocity.normalized();
    // The ball view overrides the choices above: it faces the ball, keeps world up and uses a
    // fixed rate of 10.
    if (view == CamType::BallCam) {
        if (NetworkBall* ball = session->myBall.get())
            targetForward = NormalizedOrZero(ball->transform()->position() - car->transform()->position());
        targetNormal = Vector3::up();
        r = 10.0f;
    }
    // The rate itself is eased, so landing or taking off does not jerk the view. With dt 0.02,
    // damping 4 and r 1 it becomes 3.94; t is then about 0.08, or 8% of the remaining gap this
    // frame.
    damping += (r - damping) * dt;
    const float t = Mathf::Clamp01(dt * damping);
    Vector3 upTarget = targetNormal;
    if (car->wallWalk) {
        damped_forward = Vector3::Lerp(damped_forward, targetForward, t);
    } else if (car->grounded) {
        damped_forward = Vector3::Slerp(damped_forward, targetForward, dt * damping);
    } else {
        // In the air, views other than the ball view turn by dt alone, 2% at 0.02 s, and the up
        // vector returns to world up.
        damped_forward = view == CamType::BallCam ? Vector3::Lerp(damped_forward, targetForward, t)
                                                     : Vector3::Slerp(damped_forward, targetForward, dt);
        upTarget = Vector3::up();
    }
    damped_normal = Vector3::Lerp(damped_normal, upTarget, t);
}

void SoccerCamera::updateCam(Vector3 carPos, Vector3 forwardDir, Vector3 normalDir) {
    const float k = shownView() == CamType::BallCam ? 0.5f : 1.0f;
    // Takes the climb out of the heading, fully or by half in the ball view. With forward (0, 0.6,
    // 0.8) and an upright normal, k = 1 gives (0, 0, 1) and a rig 2.93 above and 7.6 behind the
    // car; k = 0.5 gives about (0, 0.35, 0.94), which lowers the rig to about 0.26.
    const Vector3 f = NormalizedOrZero(forwardDir - normalDir * (k * Vector3::Dot(forwardDir, Vector3::up())));
    targetCamPos = carPos + normalDir * camHeight - f * camDistance;
    transform()->SetPosition(targetCamPos);
    // A zero heading has no rotation to build, so the rig keeps its last one.
    if (f.sqrMagnitude() > 0.0f) transform()->SetRotation(Quaternion::LookRotation(f, Vector3::up()));
    if (DebugTargetPos) Debug::DrawLine(carPos, targetCamPos, engine::Color::red());
}

// Looking up at a high ball can push the rig below the ground. This slides it along its line to
// the ball until it is 0.15 high, so the ball stays in the same direction.
void SoccerCamera::BallGroundLift() {
    NetworkBall* ball = session ? session->myBall.get() : nullptr;
    if (!ball) return;
    const Vector3 origin = transform()->position();
    const Vector3 d = NormalizedOrZero(ball->transform()->position() - origin);
    if (Vector3::Dot(d, Vector3::up()) <= 0.0f) return;
    camBallRay = engine::Ray(origin, d);
    const float along = Vector3::Dot(d, groundPlane.normal);
    if (along == 0.0f) return;
    // From height -0.35 with d.y = 0.5, e = (0.35 + 0.15) / 0.5 = 1, and the rig ends at 0.15. A
    // rig already above 0.15 gets a negative e and stays.
    const float e = (-Vector3::Dot(origin, groundPlane.normal) + 0.15f) / along;
    if (e > 0.0f) transform()->SetPosition(origin + d * e);
}

// Copies the car's anchor with no smoothing; without an anchor the rig stays where it is.
void SoccerCamera::updateDashCam() {
    CarCameras* anchors = carCameras();
    engine::GameObject* anchor = anchors ? anchors->FixedCamPos.get() : nullptr;
    if (!anchor) return;
    transform()->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
}

void SoccerCamera::updateFixedCam() {
    engine::Transform* rig = transform();
    // Lifts toward height 3 at the rate deltaTime (0 unless content sets it).
    Vector3 lifted = rig->position();
    // A rig already above 3 keeps its height, since max only raises.
    lifted.y = std::max(lifted.y, 3.0f);
    rig->SetPosition(Vector3::Lerp(rig->position(), lifted, deltaTime));
    if (session && session->playerCar) rig->LookAt(session->playerCar->transform()->position(), Vector3::up());
}

// Sets current directly, without SwitchCam, and returns the clip's length, or 0 without an
// animation or clip. StopIntro is left to the caller.
float SoccerCamera::PlayIntro() {
    current = CamType::CutScene;
    float length = 0.0f;
    if (engine::Animation* anim = camAnim.get()) {
        anim->Play();
        if (anim->clip) length = anim->clip->length();
    }
    Enable(alphaAnim.get(), true);
    Enable(flare.get(), false);
    return length;
}

void SoccerCamera::StopIntro() {
    Enable(flare.get(), true);
    if (camAnim) camAnim->Stop();
    if (alphaAnim) alphaAnim->gameObject()->SetActive(false);
    // The stopped clip may leave its last pose on the camera, so the local pose is cleared here.
    if (cam) {
        cam->transform()->SetLocalPosition(Vector3::zero());
        cam->transform()->SetLocalRotation(Quaternion::identity());
    }
}

void SoccerCamera::BoostCamera(bool ff) {
    if (!cam) return;
    // The leading :: is needed: inside this class the plain name BoostCamera means the method.
    if (auto* boost = cam->GetComponent<::BoostCamera>()) boost->_BoostCamera(ff);
}

engine::Animator* SoccerCamera::shakeAnimator() const {
    return ShakeAnimator ? ShakeAnimator->GetComponent<engine::Animator>() : nullptr;
}

void SoccerCamera::ShakeCam(bool ff) {
    shouldCamShake = ff;
    if (engine::Animator* shake = shakeAnimator()) {
        shake->SetEnabled(ff);
        shake->SetBool("shaky", ff);
    }
    // Cancelling first restarts the second: shakes at 0.0 and 0.6 s stop at 1.6 s, not at 1.0.
    CancelInvoke("StopShake");
    Invoke("StopShake", 1.0f);
    Rumble("FFB_StartRumble");
}

void SoccerCamera::StopShake() {
    shouldCamShake = false;
    if (engine::Animator* shake = shakeAnimator()) shake->SetBool("shaky", false);
    Rumble("FFB_StopRumble");
}

// Names the view shown, so the ball type in a scene without goals reads "Front cam". Types without
// a name give an empty string.
std::string SoccerCamera::GetCameraName() const {
    switch (shownView()) {
    case CamType::BallCam: return "Ball cam";
    case CamType::FrontCam: return "Front cam";
    case CamType::DriftCam: return "Drift cam";
    case CamType::DashCam: return "Dash cam";
    case CamType::FixedCam: return "Fixed cam";
    default: return "";
    }
}

// Turns an angle of 0 to 360 into a signed one: 350 becomes -10 and 180 stays. It subtracts one
// turn at most.
float SoccerCamera::clampedAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

Vector3 SoccerCamera::clampedEular(Vector3 angles) {
    return Vector3(clampedAngle(angles.x), clampedAngle(angles.y), clampedAngle(angles.z));
}
