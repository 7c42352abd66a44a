/*
 * Runs the spectator screen's free camera and its buttons. Gestures fill moveVector and
 * rotateVector, CameraStep applies them to an unseen stick object and derives targetPos and
 * targetRot, and OnFrame eases targetCam toward those. targetCam is the chase rig's director
 * object, so the rig shows the result while shouldFollow is set. CameraStep comes from the physics
 * step while time runs and from OnFrame while it stands still, both on real time. Open sets up the
 * stick and the starting pose before any step, and Close hands the view back and resumes play.
 */
#include "race_view/cameras/SpectatorGui.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/DroneMoves.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "ui/FadeOutTexture.h"
#include "ui/UILabelDynamic.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

bool SpectatorGui::IsVisible = false;
bool SpectatorGui::shouldFollow = false;
engine::Ref<SpectatorGui> SpectatorGui::instance;

namespace {

constexpr const char* kPinchPref = "Spectator_PinchTip";
constexpr const char* kPanPref = "Spectator_PanTip";
constexpr const char* kRotatePref = "Spectator_RotateTip";

// The button's text: its child "label" when it has one, else its first label.
engine::UILabel* LabelOf(GameObject* button) {
    if (!button) return nullptr;
    if (GameObject* named = drone::Child(button, "label"))
        if (auto* label = named->GetComponent<engine::UILabel>()) return label;
    return button->GetComponentInChildren<engine::UILabel>(true);
}

void ShowKey(GameObject* button, const char* key) {
    if (!button) return;
    // Without a UILabelDynamic the key itself becomes the visible text.
    if (auto* text = button->GetComponentInChildren<UILabelDynamic>(true)) text->SetTextKey(key);
    else if (engine::UILabel* label = LabelOf(button)) label->SetText(key);
}

// One bad coordinate would stay for good, because each new camera position is built from the last.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

// RefreshLabels passes these names on as text keys, so changing one changes the key that is looked
// up.
const char* SpectatorGui::ViewName(CameraView view) {
    switch (view) {
    case CameraView::FreeView: return "FreeView";
    case CameraView::SoftAttach: return "SoftAttach";
    case CameraView::PlayerView: return "PlayerView";
    }
    return "?";
}

// Messages reach the methods through these strings; a renamed one must change at its sender too.
SpectatorGui::SpectatorGui() {
    RegisterMessage("ChangeCameraView", &SpectatorGui::ChangeCameraView);
    RegisterMessage("ChangePlayer", &SpectatorGui::ChangePlayer);
    RegisterMessage("ToggleTimeX", &SpectatorGui::ToggleTimeX);
    RegisterMessage("TogglePlayPause", &SpectatorGui::TogglePlayPause);
    RegisterMessage("PauseClicked", &SpectatorGui::PauseClicked);
    RegisterMessage("PlayStep", &SpectatorGui::PlayStep);
    RegisterMessage("FocusClicked", &SpectatorGui::FocusClicked);
    RegisterMessage("BlurClicked", &SpectatorGui::BlurClicked);
    RegisterMessage("OnReplaySliderChanged", &SpectatorGui::OnReplaySliderChanged);
}

// targetCam and the stick are left out because Open finds or creates them.
void SpectatorGui::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cam);
    for (auto* r : {&ChangeViewButton, &ChangePlayerButton, &TimeXGui, &PlaypauseButton, &PauseButton, &StepButton,
                    &effectsPanel, &mobileTips, &pinchTip, &rotateTip, &panTip})
        map.Remap(*r);
    for (auto& e : defaultEffects) map.Remap(e);
    map.Remap(timeSlider);
    map.Remap(timeLabel);
}

void SpectatorGui::OnCreate() {
    instance = this;
    useKeyboard = false;
    timeXScale = Settings::DirectorTimeScale;
    // The same two layers serve each wall check of the camera and the stick.
    mask = engine::LayerMask::GetMask({"wall", "ground"});
}

void SpectatorGui::OnStart() { StartRoutine(StartWhenSessionFound()); }

engine::Routine SpectatorGui::StartWhenSessionFound() {
    // Without a session at the start, the one found is checked again a frame later.
    while (!session) {
        session = GameSession::Instance;
        co_await engine::NextFrame();
    }
    Open();
}

// Close does nothing if Open never ran, so destroying the screen early is harmless to the game's
// time and controls.
void SpectatorGui::OnDestroyed() {
    Close();
    if (instance.get() == this) instance = nullptr;
}

bool SpectatorGui::online() const { return NetworkLobby::IsMultiplayer(); }

GameObject* SpectatorGui::Watched() const { return session ? session->PlayerCar() : nullptr; }

GameObject* SpectatorGui::Ball() const { return session && session->myBall ? session->myBall->gameObject() : nullptr; }

// In PlayerView the chase camera keeps control. The flag is stored, not computed on reading, so
// this has to run after each change of IsVisible or cameraView.
void SpectatorGui::Follow() { shouldFollow = IsVisible && cameraView != CameraView::PlayerView; }

// ---- open and close

void SpectatorGui::Open() {
    IsVisible = true;
    open_ = true;
    // Both clocks start here; otherwise the first camera step would cover time from before the
    // screen opened.
    lastRealtime = lastFixedRealtime = engine::Time::realtimeSinceStartup();
    if (SoccerCamera* chase = SoccerCamera::Instance.get(); chase && chase->DirectorObj) {
        targetCam = chase->DirectorObj->transform();
        // Starts at the chase camera's pose, so the picture does not jump when the rig begins to
        // follow.
        targetCam->SetPositionAndRotation(chase->transform()->position(), chase->transform()->rotation());
    }
    if (!SelfieStickObject) {
        GameObject* stick = GameObject::Create("SpectatorSelfieStickObject");
        if (targetCam) stick->transform()->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
        SelfieStickObject = stick->transform();
    }
    Follow();
    // A physics body would move the object as well as the steps computed here.
    if (targetCam && targetCam->gameObject()->GetComponent<engine::Rigidbody>()) {
        Debug::LogError("targetCam already has rigidbody");
        targetCam = nullptr;   // the screen shows without a free camera
        return;
    }
    if (targetCam) {
        SelfieStickObject->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
        // The watched car comes first, then the ball; with neither, the camera keeps the chase
        // pose.
        GameObject* target = Watched() ? Watched() : Ball();
        if (target) drone::KeepOnThisSide(target->transform()->position(), targetCam.get(), colliderRadius, mask);
        // Taken after the wall correction. Older values would make OnFrame ease the camera back to
        // where it was.
        targetPos = targetCam->position();
        targetRot = targetCam->rotation();
    }
    gestureEnable = true;
    drone::Show(mobileTips.get(), true);
    panTip = drone::Child(mobileTips.get(), "swipe");
    rotateTip = drone::Child(mobileTips.get(), "rotate");
    pinchTip = drone::Child(mobileTips.get(), "zoom");
    // A hint whose gesture was used in an earlier run stays hidden.
    panDone = PlayerPrefsWrapper::GetInt(kPanPref, 0) == 1;
    rotateDone = PlayerPrefsWrapper::GetInt(kRotatePref, 0) == 1;
    pinchDone = PlayerPrefsWrapper::GetInt(kPinchPref, 0) == 1;
    // The screen opens paused, which also brings up its controls.
    PauseClicked();
    RefreshHints();
    RefreshLabels();
    // RefreshTime runs only in a full replay, so the slider and time would otherwise stand still.
    if (!GameManager::IsFullReplay) {
        if (timeSlider) timeSlider->gameObject()->SetActive(false);
        if (timeLabel) timeLabel->gameObject()->SetActive(false);
    }
}

void SpectatorGui::Close() {
    // A second call, such as the one from OnDestroyed after an explicit close, must not reset the
    // time scale or the filters again.
    if (!open_) return;
    open_ = false;
    IsVisible = false;
    // With IsVisible now false this clears shouldFollow, and the chase rig takes over again.
    Follow();
    EveryplayManager::StopRecord();
    if (EffectsManager* manager = EffectsManager::instance()) manager->ResetAll();
    Settings::DirectorTimeScale = 1.0f;
    // If still paused, goes through the play button's path so the freeze does not outlast the
    // screen.
    if (!_shouldPlay) TogglePlayPause();
    if (SelfieStickObject) engine::Destroy(SelfieStickObject->gameObject());
}

// ---- hints

void SpectatorGui::RefreshHints() {
    drone::Show(panTip.get(), gestureEnable && !panDone);
    drone::Show(rotateTip.get(), gestureEnable && !rotateDone);
    drone::Show(pinchTip.get(), gestureEnable && !pinchDone);
}

void SpectatorGui::Retire(engine::Ref<GameObject>& tip, int& done, const char* preference) {
    // ReadGestures calls this on each frame of a gesture; the flag limits it to one preference
    // write and one fade.
    if (done) return;
    done = 1;
    PlayerPrefsWrapper::SetInt(preference, 1);
    if (auto* fade = tip ? tip->GetComponent<FadeOutTexture>() : nullptr) fade->StartFading();
    else drone::Show(tip.get(), false);
}

// ---- views and cars

void SpectatorGui::ChangeCameraView() {
    switch (cameraView) {
    // The cycle is PlayerView, SoftAttach, FreeView and back. Only SoftAttach needs setup, an
    // offset from the car; FreeView goes on from where the stick stands.
    case CameraView::PlayerView: EnterSoftAttach(); break;
    case CameraView::SoftAttach: cameraView = CameraView::FreeView; break;
    case CameraView::FreeView: cameraView = CameraView::PlayerView; break;
    default: Debug::LogError(std::string("cameraView is ") + ViewName(cameraView)); return;
    }
    Follow();
    RefreshLabels();
}

// Picks a car first if none is watched. The view changes even when no car is found, and the old
// offset then stays.
void SpectatorGui::EnterSoftAttach() {
    if (!Watched()) ChangePlayer();
    cameraView = CameraView::SoftAttach;
    GameObject* car = Watched();
    GameObject* ball = Ball();
    if (!car) return;
    Vector3 dir = ball ? car->transform()->position() - ball->transform()->position() : Vector3::zero();
    dir = dir.magnitude() < 0.00001f ? Vector3::zero() : dir.normalized();
    // Puts the camera on the far side of the car from the ball. With the car at (10, 0, 0) and the
    // ball at (4, 0, 0), the offset becomes (2, 2, 0). The height is overwritten, so a ball above
    // or below only shortens the horizontal part.
    attachVector = dir * 2.0f;
    attachVector.y = 2.0f;
}

void SpectatorGui::ChangePlayer() {
    if (!session || !session->myBall) return;
    std::vector<GameObject*> candidates;
    for (const auto& car : session->cars)
        if (car) candidates.push_back(car->gameObject());
    GameObject* watched = Watched();
    GameObject* next = nullptr;
    // No watched car, or the last one, leads to the first in the list.
    if (!watched || (!candidates.empty() && watched == candidates.back())) {
        next = candidates.empty() ? nullptr : candidates.front();
    } else {
        const auto it = std::find(candidates.begin(), candidates.end(), watched);
        if (it == candidates.end()) {
            Debug::LogError("Can not find target in list");
            RefreshLabels();
            return;
        }
        // The last car was dealt with above, so it + 1 still points at a car.
        next = *(it + 1);
    }
    if (next) session->SetPlayerCar(next);
    RefreshLabels();
}

void SpectatorGui::RefreshLabels() {
    ShowKey(ChangeViewButton.get(), ViewName(cameraView));
    // Stays empty for a car without a network owner, which clears the previous name from the
    // button.
    std::string name;
    if (GameObject* car = Watched())
        if (auto* rigid = car->GetComponent<NetworkRigidbody>(); rigid && rigid->owner) name = rigid->owner->name;
    if (engine::UILabel* label = LabelOf(ChangePlayerButton.get())) label->SetText(name);
}

// ---- play, pause, step, speed

void SpectatorGui::PauseClicked() {
    drone::Show(PlaypauseButton.get(), true);
    drone::Freeze(online());
    if (!GameManager::IsFullReplay)
        if (GUIManager* hud = GUIManager::instance()) hud->HideControls();
    // Comes last because it refreshes the icon, shows the spectator controls and hides the pause
    // button.
    SetshouldPlay(false);
}

// In spite of its name this only starts play; pausing goes through PauseClicked. When already
// playing, it just refreshes the icon and the controls.
void SpectatorGui::TogglePlayPause() {
    if (!_shouldPlay) {
        drone::Show(PlaypauseButton.get(), false);
        drone::Play(timeXScale);
        if (!GameManager::IsFullReplay && !GameManager::isWatcher)
            if (GUIManager* hud = GUIManager::instance()) hud->ShowControls();
    }
    SetshouldPlay(true);
}

void SpectatorGui::PlayStep() {
    Debug::Log("PlayStep Clicked");
    // pauseFor is handed to CountDownStep in later camera steps. _shouldPlay does not change, so
    // the paused controls stay up.
    drone::Step(pauseFor);
    SetPlaySprite();
}

void SpectatorGui::ToggleTimeX() {
    const auto next = drone::NextSpeed(kSpeeds, timeXScale);
    if (!next) return;
    // kSpeeds and kSpeedKeys share this index, so their entries must stay in the same order.
    timeXScale = kSpeeds[*next];
    if (GameObject* label = drone::Child(TimeXGui.get(), "label")) {
        if (auto* text = label->GetComponent<UILabelDynamic>()) text->SetTextKey(kSpeedKeys[*next]);
        else if (auto* plain = label->GetComponent<engine::UILabel>()) plain->SetText(kSpeedKeys[*next]);
    }
    // A scale of 0 means paused and is left alone; the new speed then takes effect when
    // TogglePlayPause passes it to Play.
    if (Settings::DirectorTimeScale != 0.0f) Settings::DirectorTimeScale = timeXScale;
}

void SpectatorGui::SetshouldPlay(bool on) {
    _shouldPlay = on;
    SetPlaySprite();
    ShowControls(!on);
}

void SpectatorGui::SetPlaySprite() {
    GameObject* icon = drone::Child(PlaypauseButton.get(), "icon");
    if (auto* sprite = icon ? icon->GetComponent<engine::UISprite>() : nullptr)
        sprite->SetSpriteName(_shouldPlay ? "pause_icon" : "play_icon");
}

void SpectatorGui::ShowControls(bool show) {
    for (auto* b : {&ChangeViewButton, &ChangePlayerButton, &effectsPanel}) drone::Show(b->get(), show);
    for (auto& e : defaultEffects) drone::Show(e.get(), show);
    // Online, the speed and step buttons stay hidden whatever show says. The pause button is the
    // reverse of the rest: it appears during play.
    drone::Show(TimeXGui.get(), show && !online());
    drone::Show(StepButton.get(), show && !online());
    drone::Show(PauseButton.get(), !show);
}

// ---- filters

void SpectatorGui::FocusClicked() {
    focusToggled = !focusToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kFocus, focusToggled);
    // Entry 0 of defaultEffects belongs to focus and entry 1 to blur, so the order set in the
    // content matters. The flag flips even when there is no effects manager.
    if (!defaultEffects.empty()) drone::ShowToggle(defaultEffects[0].get(), focusToggled);
}

void SpectatorGui::BlurClicked() {
    blurToggled = !blurToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kBlur, blurToggled);
    if (defaultEffects.size() > 1) drone::ShowToggle(defaultEffects[1].get(), blurToggled);
}

// ---- the replay's time

void SpectatorGui::OnReplaySliderChanged(float value) {
    // refreshing_ marks a slider move made by RefreshTime; without it, a change reported back from
    // there would seek the replay. For a user's drag, 0.25 of a replay ending at 120 seeks to 30.
    if (refreshing_ || !std::isfinite(value)) return;
    GameManager::Seek(std::clamp(value, 0.0f, 1.0f) * GameManager::lastTime);
}

void SpectatorGui::RefreshTime(float time) {
    refreshing_ = true;
    // Before a replay is loaded its end time is 0: the slider stays at its start.
    const float end = GameManager::lastTime;
    const float value = end > 0.0f && std::isfinite(time) ? std::clamp(time / end, 0.0f, 1.0f) : 0.0f;
    if (timeSlider) timeSlider->SetSliderValue(value);
    if (timeLabel) timeLabel->SetText(GameSessionUtil::SecondsToTimeString(std::isfinite(time) ? time : 0.0f));
    refreshing_ = false;
}

// ---- each frame

void SpectatorGui::OnFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    // Measured in real time, because the camera has to move while the game's time scale is 0.
    deltaTime = now - lastRealtime;
    lastRealtime = now;
    // Speed builds up gradually, from 0 to 0.2 in a 0.02 s frame for a top of 10, and falls
    // straight to 0 when the input stops.
    const auto ramp = [this](float& speed, float top, bool moving) { speed = moving ? speed + (top - speed) * deltaTime : 0.0f; };
    ramp(smoothedMovementSpeed, movementSpeed, moveVector.sqrMagnitude() >= drone::kTiny);
    ramp(smoothedRotationSpeed, rotationSpeed, rotateVector.sqrMagnitude() >= drone::kTiny);
    if (cam && !cam->enabled()) {
        cam->SetEnabled(true);
        if (timeSlider)
            if (auto* box = timeSlider->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(true);
        if (PauseButton)
            if (auto* box = PauseButton->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(true);
    }
    if (!targetCam) return;
    ReadGestures();
    // Physics steps stop at time scale 0, so the camera is stepped here instead. The frame check
    // prevents a second step when physics already ran one in this frame.
    if (engine::Time::timeScale() == 0.0f && lastStepFrame_ != engine::Time::frameCount()) CameraStep(TimedFixedStep());
    if (gestureEnable) {
        // Halved after the step has used them, so motion fades out once the fingers lift: 8, 4, 2,
        // 1. A continuing gesture writes fresh values next frame.
        moveVector = moveVector * 0.5f;
        rotateVector = rotateVector * 0.5f;
        zoomTime *= 0.5f;
    }
    if (GameManager::IsFullReplay && !GameManager::PauseReplay)
        if (GameSession* main = GameManager::MainSession()) RefreshTime(main->CurrentTime());
    // Closes a share of the gap each frame, 10% at 0.02 s. The cap at 1 keeps a long frame from
    // overshooting the target.
    const float k = std::min(1.0f, deltaTime * 5.0f);
    if (Finite(targetPos)) targetCam->SetPosition(targetCam->position() + (targetPos - targetCam->position()) * k);
    targetCam->SetRotation(engine::Quaternion::Slerp(targetCam->rotation(), targetRot, std::min(1.0f, deltaTime * 3.0f)));
}

void SpectatorGui::ReadGestures() {
    if (!gestureEnable || !engine::FingerGestures::IsRunning()) return;
    std::vector<const engine::FingerGestures::Finger*> down;
    for (const auto& f : engine::FingerGestures::fingers())
        if (f.down) down.push_back(&f);
    // A finger at rest, or one with unusable coordinates, counts as no movement.
    const auto movement = [](const engine::FingerGestures::Finger& f) {
        const Vector2 d(f.position.x - f.previous.x, f.position.y - f.previous.y);
        return f.moving && std::isfinite(d.x) && std::isfinite(d.y) ? d : Vector2(0.0f, 0.0f);
    };
    // One finger turns the camera, two pan and zoom it; with three or more the old vectors just
    // fade.
    if (down.size() == 1) {
        rotateVector = movement(*down[0]) * 0.02f;
        Retire(rotateTip, rotateDone, kRotatePref);
    } else if (down.size() == 2) {
        const Vector2 a = movement(*down[0]), b = movement(*down[1]);
        // The sum is the shared movement and the difference the pinch. Both fingers moving (3, 0)
        // give a pan of 6 and no pinch; (3, 0) and (-3, 0) give no pan and a pinch of 6.
        const Vector2 pan(a.x + b.x, a.y + b.y);
        const float pinch = Vector2(a.x - b.x, a.y - b.y).magnitude();
        const Vector2 apart(down[0]->position.x - down[1]->position.x, down[0]->position.y - down[1]->position.y);
        moveVector = Vector3(pan.x, pan.y, pinch * movementSpeed);
        zoomTime = zoomFadeTime;
        // Fingers closing move the camera back.
        if (apart.magnitude() < twoFingerDrag.magnitude()) moveVector.z = -moveVector.z;
        // Stored only after the comparison above, which needs the gap from the previous two-finger
        // frame.
        twoFingerDrag = apart;
        if (pan.magnitude() > kHintRetire) Retire(panTip, panDone, kPanPref);
        if (pinch > kHintRetire) Retire(pinchTip, pinchDone, kPinchPref);
    }
}

// Both callers share this clock, so switching between physics and paused steps neither loses nor
// repeats time. Further physics steps in one frame get only the short real time since the one
// before.
float SpectatorGui::TimedFixedStep() {
    const float now = engine::Time::realtimeSinceStartup();
    fixedDeltaTime = now - lastFixedRealtime;
    lastFixedRealtime = now;
    lastStepFrame_ = engine::Time::frameCount();
    return fixedDeltaTime;
}

void SpectatorGui::OnPhysicsStep() {
    if (open_) CameraStep(TimedFixedStep());
}

void SpectatorGui::CameraStep(float dt) {
    // Stands before the early return, so a single step also runs out in PlayerView.
    drone::CountDownStep(pauseFor, dt, online());
    Transform* stick = SelfieStickObject.get();
    Transform* body = targetCam.get();
    if (!body || !stick || cameraView == CameraView::PlayerView) return;
    // The input is in the camera's own axes: x right, y up, z forward.
    const Vector3 m = body->up() * moveVector.y + body->right() * moveVector.x + body->forward() * moveVector.z;
    if (m.sqrMagnitude() >= drone::kTiny) {
        const Vector3 s = drone::SafeMove(stick->position(), m * (dt * smoothedMovementSpeed), colliderRadius, mask);
        // In free view the stick itself moves. When attached, the movement goes into the offset,
        // or the car would pull the stick back in the next lines.
        if (cameraView == CameraView::FreeView) stick->SetPosition(stick->position() + s);
        else attachVector += s;
    }
    if (cameraView == CameraView::SoftAttach)
        if (GameObject* car = Watched())
            stick->SetPosition(stick->position() + drone::SafeMove(stick->position(), car->transform()->position() + attachVector -
                                                                                      stick->position(), colliderRadius, mask));
    // A vertical drag tilts and a horizontal one turns, both around the stick's own axes.
    stick->Rotate(Vector3::right(), -smoothedRotationSpeed * rotateVector.y * dt, engine::Space::Self);
    stick->Rotate(Vector3::up(), smoothedRotationSpeed * rotateVector.x * dt, engine::Space::Self);
    // The camera trails the stick, so its own path to it is checked against walls too. OnFrame
    // reads both targets.
    targetPos = body->position() + drone::SafeMove(body->position(), stick->position() - body->position(), colliderRadius, mask);
    targetRot = stick->rotation();
}
