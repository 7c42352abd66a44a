/*
 * Flies a drone camera in two parts: an unseen stick transform takes the input, and the camera
 * body is drawn after it by the helpers in drone. Buttons and keys only set moveVector and
 * rotateVector; CameraStep turns them into motion at each physics step, or from OnFrame while the
 * game is frozen. OnLateFrame then puts the view camera at the body's pose. Open must run before a
 * step can move anything, because it creates the stick and the rigidbody that CameraStep requires,
 * and Close destroys the rigidbody and collider again. The link flag decides whether the body
 * copies the stick's pose directly and when the stick turns to the target.
 */
#include "race_view/cameras/WatcherGui.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/DroneMoves.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/EveryplayManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Transform;
using engine::Vector3;

engine::Ref<WatcherGui> WatcherGui::instance;

namespace {

// Distance from the camera body to the look-at point above which the link is dropped: 3.5 drops
// it, 3.0 keeps it.
constexpr float kLinkDropBeyond = 3.4f;

// Accepts a null watcher, so callers may pass the instance without checking it first.
engine::Camera* ViewCamera(WatcherGui* watcher) {
    return watcher ? watcher->gameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

void SwitchCamera(bool on) {
    if (auto* camera = ViewCamera(WatcherGui::instance.get())) camera->SetEnabled(on);
}

// The chase rig's camera that draws the scene (the rig itself may carry an empty one).
engine::Camera* DrawingCamera(SoccerCamera* chase) {
    // A camera with a culling mask of 0 draws no layer, so its settings would give the view an
    // empty picture.
    for (engine::Camera* c : chase->gameObject()->GetComponentsInChildren<engine::Camera>(false))
        if (c->cullingMask != 0) return c;
    return chase->camera();
}

// Null when there is no session or it has no ball yet; callers take that as "nothing to watch".
GameObject* BallOf(GameSession* s) { return s && s->myBall ? s->myBall->gameObject() : nullptr; }

} // namespace

void WatcherGui::EnableCamera() { SwitchCamera(true); }
void WatcherGui::DisableCamera() { SwitchCamera(false); }

// The move, rotate and zoom handlers take a pressed flag: the same message must arrive with true
// on press and false on release, or the axis stays set.
WatcherGui::WatcherGui() {
    RegisterMessage("TogglePlayPause", &WatcherGui::TogglePlayPause);
    RegisterMessage("LikeClicked", &WatcherGui::LikeClicked);
    RegisterMessage("FocusClicked", &WatcherGui::FocusClicked);
    RegisterMessage("BlurClicked", &WatcherGui::BlurClicked);
    RegisterMessage("ToggleLink", &WatcherGui::ToggleLink);
    RegisterMessage("moveLeft", &WatcherGui::moveLeft);
    RegisterMessage("moveRight", &WatcherGui::moveRight);
    RegisterMessage("moveUp", &WatcherGui::moveUp);
    RegisterMessage("moveDown", &WatcherGui::moveDown);
    RegisterMessage("rotateLeft", &WatcherGui::rotateLeft);
    RegisterMessage("rotateRight", &WatcherGui::rotateRight);
    RegisterMessage("rotateUp", &WatcherGui::rotateUp);
    RegisterMessage("rotateDown", &WatcherGui::rotateDown);
    RegisterMessage("zoomIn", &WatcherGui::zoomIn);
    RegisterMessage("zoomOut", &WatcherGui::zoomOut);
}

void WatcherGui::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* r : {&lookatButton, &followButton, &linkButton, &stepButton, &playpauseButton, &pauseButton, &effectsPanel,
                    &moveLeftButton, &moveRightButton, &moveUpButton, &moveDownButton, &rotateLeftButton, &rotateRightButton,
                    &rotateUpButton, &rotateDownButton, &zoomInButton, &zoomOutButton, &LikeButton, &timeXGui, &Target})
        map.Remap(*r);
    for (auto& e : defaultEffects) map.Remap(e);
    map.Remap(TargetLabel);
    map.Remap(TargetCar);
}

void WatcherGui::OnCreate() {
    instance = this;
    // Every collision helper gets this mask, and Open already uses it, so it is set here rather
    // than in OnStart.
    mask = engine::LayerMask::GetMask({"wall", "ground"});
}

void WatcherGui::OnStart() {
    Open();
    drone::Show(LikeButton.get(), false);
}

void WatcherGui::OnDestroyed() {
    Close();
    // Another watcher may have taken the slot since; only the current holder clears it.
    if (instance.get() == this) instance = nullptr;
}

bool WatcherGui::online() const { return NetworkLobby::IsMultiplayer(); }

// ---- open and close

void WatcherGui::Open() {
    // Lets physics steps through and arms Close, which does nothing while this flag is true.
    closed_ = false;
    GameSession* session = GameSession::Instance.get();
    if (!Target && BallOf(session)) {
        Target = BallOf(session);
        if (TargetLabel) TargetLabel->SetText("");
    }
    // Restarts the step clock. Without this, a screen reopened after 30 seconds could get a first
    // step of dt = 30 and leap away.
    lastRealtime = engine::Time::realtimeSinceStartup();
    if (!targetHelmet && Target) targetHelmet = drone::Descendant(Target->transform(), "HelmetLookat");
    SoccerCamera* chase = SoccerCamera::Instance.get();
    if (chase && chase->DirectorObj) {
        targetCam = chase->DirectorObj->transform();
        // The flight starts from the chase camera's present pose, so opening does not make the
        // picture jump.
        targetCam->SetPositionAndRotation(chase->transform()->position(), chase->transform()->rotation());
    }
    // The view is drawn as the chase camera draws, just above it.
    if (engine::Camera* view = ViewCamera(this); view && chase)
        if (engine::Camera* chaseCam = DrawingCamera(chase)) {
            view->fieldOfView = chaseCam->fieldOfView;
            view->nearClipPlane = chaseCam->nearClipPlane;
            view->farClipPlane = chaseCam->farClipPlane;
            view->cullingMask = chaseCam->cullingMask;
            view->clearFlags = chaseCam->clearFlags;
            view->backgroundColor = chaseCam->backgroundColor;
            // The half step leaves room for cameras at the next whole depth: a chase camera at 0
            // puts this view at 0.5, still below one at 1.
            view->depth = chaseCam->depth + 0.5f;
        }
    // The stick is made once and kept for later openings; its pose is set again below.
    if (!SelfieStickObject) {
        GameObject* stick = GameObject::Create("SelfieStickObject");
        if (targetCam) stick->transform()->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
        SelfieStickObject = stick->transform();
    }
    if (!targetCam) return;
    GameObject* body = targetCam->gameObject();
    // A rigidbody already on the body ends the opening here: no second one is added, and the stick
    // placement and button setup below are skipped.
    if (body->GetComponent<engine::Rigidbody>()) {
        Debug::LogError("targetCam already has rigidbody");
        return;
    }
    // Both components belong to this screen from here on; Close removes them from the director
    // object.
    rig = drone::AddBodyRigidbody(body);
    sp = drone::AddBodySphere(body, mater);
    // A stick kept from an earlier opening may be anywhere, so it is brought to the body before
    // the first step pulls the body towards it.
    SelfieStickObject->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
    if (online()) {
        drone::Show(stepButton.get(), false);
        drone::Show(timeXGui.get(), false);
    }
    if (Target) drone::KeepOnThisSide(Target->transform()->position(), targetCam.get(), colliderRadius, mask);
    drone::ShowToggle(linkButton.get(), _link);
    drone::Show(linkButton.get(), false);
}

// Runs once per Open: a call before the first Open, or from OnDestroyed after an explicit Close,
// returns at once.
void WatcherGui::Close() {
    if (closed_) return;
    closed_ = true;
    EveryplayManager::StopRecord();
    if (EffectsManager* manager = EffectsManager::instance()) manager->ResetAll();
    // Removal is immediate, so that an Open right afterwards finds no rigidbody on the body and
    // does not stop at its check.
    if (sp) engine::DestroyImmediate(sp.get());
    if (rig) engine::DestroyImmediate(rig.get());
    if (Target && SelfieStickObject) SelfieStickObject->SetParent(Target->transform(), true);
}

// ---- targets and likes

void WatcherGui::TogglePlayPause() {
    // Moves to the next target, in the order ball, then the session's cars, then the ball again.
    // With cars A and B: ball, A, B, ball. Empty car slots are skipped.
    GameSession* session = GameSession::Instance.get();
    GameObject* ball = BallOf(session);
    if (!ball) return;
    std::vector<GameObject*> candidates{ball};
    for (const auto& car : session->cars)
        if (car) candidates.push_back(car->gameObject());
    GameObject* next = nullptr;
    // Handling the last candidate here is what keeps it + 1 below inside the list.
    if (!Target || Target.get() == candidates.back()) {
        next = candidates.front();
    } else {
        const auto it = std::find(candidates.begin(), candidates.end(), Target.get());
        if (it == candidates.end()) {
            Debug::LogError("Can not find target in list");
            return;
        }
        next = *(it + 1);
    }
    Target = next;
    // None if the new target has no such component; ShowTarget then clears the name and hides the
    // like button.
    TargetCar = next->GetComponent<NetworkRigidbody>();
    ShowTarget();
}

void WatcherGui::ShowTarget() {
    std::string name;
    if (TargetCar && TargetCar->owner) name = TargetCar->owner->name;
    if (TargetLabel) TargetLabel->SetText(name);
    // The button is offered only for a car that has no likes yet.
    drone::Show(LikeButton.get(), TargetCar && TargetCar->likes == 0);
}

void WatcherGui::LikeClicked() {
    if (!TargetCar) return;
    if (auto* mode = InitializeMultiplayerTimeTrialMode::instance.get()) mode->Like(TargetCar.get());
    // Hidden at once, without waiting for the count to change; ShowTarget decides again when the
    // target is next shown.
    drone::Show(LikeButton.get(), false);
}

Vector3 WatcherGui::LookAtPoint() const {
    // The helmet point wins over the target's own position; with neither, the camera looks at the
    // world origin.
    if (targetHelmet) return targetHelmet->position();
    return Target ? Target->transform()->position() : Vector3::zero();
}

// ---- controls

void WatcherGui::HideAllControls() {
    for (auto* b : {&moveLeftButton, &moveRightButton, &moveUpButton, &moveDownButton, &rotateLeftButton, &rotateRightButton,
                    &rotateUpButton, &rotateDownButton, &zoomInButton, &zoomOutButton, &timeXGui, &stepButton, &lookatButton,
                    &followButton, &effectsPanel})
        drone::Show(b->get(), false);
    for (auto& e : defaultEffects) drone::Show(e.get(), false);
}

void WatcherGui::ShowAllControls() {
    for (auto* b : {&moveLeftButton, &moveRightButton, &moveUpButton, &moveDownButton, &rotateLeftButton, &rotateRightButton,
                    &rotateUpButton, &rotateDownButton, &zoomInButton, &zoomOutButton})
        drone::Show(b->get(), true);
    // Stepping and speed control are offered offline only, the same rule that Open applies.
    drone::Show(stepButton.get(), !online());
    drone::Show(timeXGui.get(), !online());
}

// The link is changed through here so that the toggle's look agrees with the flag.
void WatcherGui::Setlink(bool on) {
    _link = on;
    drone::ShowToggle(linkButton.get(), on);
}

void WatcherGui::SetAutoRotateCamera(bool on) {
    autoRotateCamera = on;
    // A tenth of a held button's value, for a slow turn. Switching off clears the axis even if a
    // rotate button is still held.
    rotateVector.x = on ? 0.1f : 0.0f;
    if (!on || !targetCam) return;
    // CameraStep hands this starting position and distance to Orbit, so they are taken once, when
    // the turn begins.
    autoRotateCameraPos = targetCam->position();
    if (Target) autoRotateDistance = Vector3::Distance(Target->transform()->position(), targetCam->position());
}

void WatcherGui::FocusClicked() {
    focusToggled = !focusToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kFocus, focusToggled);
    // The order of defaultEffects matters: entry 0 is the focus toggle, entry 1 the blur toggle.
    if (!defaultEffects.empty()) drone::ShowToggle(defaultEffects[0].get(), focusToggled);
}

void WatcherGui::BlurClicked() {
    blurToggled = !blurToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kBlur, blurToggled);
    if (defaultEffects.size() > 1) drone::ShowToggle(defaultEffects[1].get(), blurToggled);
}

void WatcherGui::moveLeft(bool pressed) {
    moveVector.x = pressed ? -1.0f : 0.0f;
    // The axis is saved when the button changes, not read at each step. The camera keeps turning
    // to its target, so a live axis would bend a held sideways move into a curve.
    if (targetCam) camRight = targetCam->right();
}
void WatcherGui::moveRight(bool pressed) {
    moveVector.x = pressed ? 1.0f : 0.0f;
    if (targetCam) camRight = targetCam->right();
}
void WatcherGui::moveUp(bool pressed) {
    moveVector.y = pressed ? 1.0f : 0.0f;
    if (targetCam) camUp = targetCam->up();
}
void WatcherGui::moveDown(bool pressed) {
    moveVector.y = pressed ? -1.0f : 0.0f;
    if (targetCam) camUp = targetCam->up();
}
// Zoom saves no axis: CameraStep uses the body's current forward direction.
void WatcherGui::zoomIn(bool pressed) { moveVector.z = pressed ? 1.0f : 0.0f; }
void WatcherGui::zoomOut(bool pressed) { moveVector.z = pressed ? -1.0f : 0.0f; }
void WatcherGui::rotateLeft(bool pressed) { rotateVector.x = pressed ? -1.0f : 0.0f; }
void WatcherGui::rotateRight(bool pressed) { rotateVector.x = pressed ? 1.0f : 0.0f; }
void WatcherGui::rotateUp(bool pressed) { rotateVector.y = pressed ? 1.0f : 0.0f; }
void WatcherGui::rotateDown(bool pressed) { rotateVector.y = pressed ? -1.0f : 0.0f; }

// ---- each frame and each step

float WatcherGui::TimedStep() {
    // Uses real time, so the camera keeps its pace in slow motion or a freeze. Steps at 10.00 and
    // 10.02 seconds give dt = 0.02 at any game speed.
    const float now = engine::Time::realtimeSinceStartup();
    deltaTime = now - lastRealtime;
    lastRealtime = now;
    lastStepFrame_ = engine::Time::frameCount();
    return deltaTime;
}

void WatcherGui::OnFrame() {
    if (!Target) {
        // The watched car has gone: back to the ball.
        if (GameObject* ball = BallOf(GameSession::Instance.get())) {
            Target = ball;
            // Must be cleared before ShowTarget, which takes the name and the like button from it.
            TargetCar = nullptr;
            ShowTarget();
        }
    }
    // Physics steps stop at time scale 0, so the frame drives the camera instead. The frame number
    // prevents a second step in a frame that already had one.
    if (engine::Time::timeScale() == 0.0f && lastStepFrame_ != engine::Time::frameCount()) CameraStep(TimedStep());
    // While linked, the body takes the stick's exact pose in every frame, not just at physics
    // steps.
    if (_link && targetCam && SelfieStickObject)
        targetCam->SetPositionAndRotation(SelfieStickObject->position(), SelfieStickObject->rotation());
    if (useKeyboard) ReadKeys();
}

void WatcherGui::ReadKeys() {
    using engine::Input;
    // A pair of keys sets its axis while one is held and clears it on release; buttons keep it otherwise.
    const auto axis = [](KeyCode plus, KeyCode minus, float& value) {
        const bool held = Input::GetKey(plus) || Input::GetKey(minus);
        // With no key held or just released, the value is left alone, so a held on-screen button
        // still counts.
        if (!held && !Input::GetKeyUp(plus) && !Input::GetKeyUp(minus)) return false;
        // Both keys held give 1 - 1 = 0; releasing the plus key while minus stays down gives -1.
        value = static_cast<float>(Input::GetKey(plus)) - static_cast<float>(Input::GetKey(minus));
        return true;
    };
    // Unlike the buttons, held keys refresh the saved axis every frame, so the move follows the
    // camera as it turns.
    if (axis(KeyCode::RightArrow, KeyCode::LeftArrow, moveVector.x) && targetCam) camRight = targetCam->right();
    if (axis(KeyCode::UpArrow, KeyCode::DownArrow, moveVector.y) && targetCam) camUp = targetCam->up();
    axis(KeyCode::W, KeyCode::S, rotateVector.y);
    axis(KeyCode::D, KeyCode::A, rotateVector.x);
    axis(KeyCode::Z, KeyCode::X, moveVector.z);
}

void WatcherGui::OnLateFrame() {
    engine::Camera* view = ViewCamera(this);
    if (view && targetCam) view->transform()->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
}

void WatcherGui::OnPhysicsStep() {
    if (!closed_) CameraStep(TimedStep());
}

void WatcherGui::CameraStep(float dt) {
    Transform* body = targetCam.get();
    Transform* stick = SelfieStickObject.get();
    // After Close the rigidbody is gone, so late calls end here.
    if (!body || !stick || !rig) return;
    // Five units per second on each axis: a held button with dt = 0.02 moves the stick 0.1. Axes
    // are summed without normalising, so a diagonal is faster.
    const Vector3 t = (camUp * moveVector.y + camRight * moveVector.x + body->forward() * moveVector.z) * (dt * 5.0f);
    if (t.sqrMagnitude() >= drone::kTiny) drone::MoveWithCollision(stick, t, colliderRadius, mask);
    // Rotation is a slide along the stick's own up and right axes; the LookAt that follows turns
    // the slide into a path around the target.
    const Vector3 o = (stick->up() * rotateVector.y + stick->right() * rotateVector.x) * (dt * 5.0f);
    if (o.sqrMagnitude() >= drone::kTiny) {
        drone::MoveWithCollision(stick, o, colliderRadius, mask);
        if (_link) stick->LookAt(LookAtPoint());
    }
    // Unlinked, the stick faces the target at every step. Linked, it turns only after a rotate
    // move, so plain moves keep its heading.
    if (!_link) stick->LookAt(LookAtPoint());
    // Comes after the stick's moves and turn, so the body is drawn towards this step's pose and
    // not the previous one.
    drone::PullBody(body, stick, *rig, dt, _link, colliderRadius, mask);
    if (autoRotateCamera && Target)
        drone::Orbit(body, *rig, autoRotateCameraPos, rotateVector, Target->transform()->position(), autoRotateDistance, dt);
    LinkButtonByDistance();
}

void WatcherGui::LinkButtonByDistance() {
    GameObject* button = linkButton.get();
    // The distance rule applies only while the button is active; with it hidden, the link stays as
    // it is.
    if (!button || !button->activeSelf()) return;
    if (Vector3::Distance(targetCam->position(), LookAtPoint()) > kLinkDropBeyond) {
        button->SetActive(false);
        Setlink(false);
    }
}
