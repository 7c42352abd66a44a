/*
 * Runs the free camera mode of a race. Open puts the camera object at the chase camera's pose,
 * gives it a body and a collision sphere, restores the saved toggles and freezes the game; Close
 * removes the body and sphere and resumes play. The button and finger handlers do not move the
 * camera themselves: they record their input in shared move and rotate vectors. The setters change
 * a mode and its icon, while the toggles for follow and look-at also save the choice.
 */
#include "race_view/cameras/Director.h"

#include <cstdio>

#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ImageEffects.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkLobby.h"
#include "race_view/cameras/ChangeTarget.h"
#include "race_view/cameras/DroneMoves.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "ui/UILabelDynamic.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

bool Director::IsVisible = false;
engine::Ref<Director> Director::instance;

namespace {

// Accepts null, so callers can pass buttons that were never linked or children that were not
// found.
void SetShown(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

GameObject* ChildNamed(GameObject* go, const char* name) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Searches depth first and does not test `t` itself: a match deep below the first child wins over
// a direct child further on.
Transform* DescendantNamed(Transform* t, const std::string& name) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->name() == name) return c;
        if (Transform* deeper = DescendantNamed(c, name)) return deeper;
    }
    return nullptr;
}

} // namespace

Director::Director() {
    RegisterMessage("Open", &Director::Open);
    RegisterMessage("Close", &Director::Close);
    RegisterMessage("TogglePlayPause", &Director::TogglePlayPause);
    RegisterMessage("PauseClicked", &Director::PauseClicked);
    RegisterMessage("PlayStep", &Director::PlayStep);
    RegisterMessage("ToggleTimeX", &Director::ToggleTimeX);
    RegisterMessage("ToggleFollow", &Director::ToggleFollow);
    RegisterMessage("ToggleLookAt", &Director::ToggleLookAt);
    RegisterMessage("ToggleLink", &Director::ToggleLink);
    RegisterMessage("FocusClicked", &Director::FocusClicked);
    RegisterMessage("BlurClicked", &Director::BlurClicked);
    RegisterMessage("DOFClicked", &Director::DOFClicked);
    RegisterMessage("DOFChange", &Director::DOFChange);
    timeXScale = Settings::DirectorTimeScale;
}

Director::Director(const Director& o) = default;

void Director::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* r : {&lookatButton, &followButton, &linkButton, &stepButton, &playpauseButton, &pauseButton, &effectsPanel,
                    &DOFsliderObject, &moveLeftButton, &moveRightButton, &moveUpButton, &moveDownButton, &rotateLeftButton,
                    &rotateRightButton, &rotateUpButton, &rotateDownButton, &zoomInButton, &zoomOutButton, &timeXGui})
        map.Remap(*r);
    for (auto& e : defaultEffects) map.Remap(e);
    map.Remap(DOFslider);
    map.Remap(dofValueLabel);
}

void Director::OnCreate() {
    instance = this;
    useKeyboard = false;
    timeXScale = Settings::DirectorTimeScale;
    mask = engine::LayerMask::GetMask({"wall", "ground"});
    using engine::FingerGestures;
    // The handlers capture `this`, so the subscriptions are kept in `fingers_` and must be reset
    // before the object goes away, as OnDestroyed does.
    fingers_.begin = FingerGestures::OnFingerMoveBegin.Subscribe([this](int f, engine::Vector2 p) { OnFingerMoveBegin(f, p); });
    fingers_.move = FingerGestures::OnFingerMove.Subscribe([this](int f, engine::Vector2 p) { OnFingerMove(f, p); });
    fingers_.end = FingerGestures::OnFingerMoveEnd.Subscribe([this](int f, engine::Vector2 p) { OnFingerMoveEnd(f, p); });
}

void Director::OnDestroyed() {
    // Does nothing when the mode was already closed; otherwise the game would stay frozen after
    // this object is gone.
    Close();
    // A new Director reads its starting speed from this setting, so a slow-motion choice does not
    // carry over to it.
    Settings::DirectorTimeScale = 1.0f;
    snapShotMode = false;
    fingers_.begin.Reset();
    fingers_.move.Reset();
    fingers_.end.Reset();
    if (instance.get() == this) instance = nullptr;
}

bool Director::connected() const { return NetworkLobby::IsMultiplayer(); }

// Null without a session or while the session has no car; callers have to test the result.
GameObject* Director::PlayerCar() const { return session ? session->PlayerCar() : nullptr; }

// Prefers the helmet, then the car's own position, and falls back to the world origin when there
// is no car.
Vector3 Director::LookAtPoint() const {
    if (targetHelmet) return targetHelmet->position();
    GameObject* car = PlayerCar();
    return car ? car->transform()->position() : Vector3::zero();
}

// A component found once is kept. The main camera's own component comes first, and the effects
// manager's filter is used only when the camera has none.
void Director::FindDepthOfField() {
    if (dof) return;
    if (GameObject* main = GameObject::Find("MainCamera")) dof = main->GetComponent<engine::DepthOfField>();
    if (dof) return;
    if (EffectsManager* manager = EffectsManager::instance())
        dof = dynamic_cast<engine::DepthOfField*>(manager->Filter(EffectsManager::kDepthOfField));
}

// ---- open and close

void Director::Open() {
    if (!session) session = GameSession::Instance;
    IsVisible = true;
    // Rearms Close, which returns at once while this flag is set.
    closed_ = false;
    lastRealtime = engine::Time::realtimeSinceStartup();
    FindDepthOfField();
    // Taking over the chase camera's pose keeps the view from jumping on opening. It has to happen
    // before setTarget, which may place a new selfie stick at the camera's pose.
    if (SoccerCamera* chase = SoccerCamera::Instance.get(); chase && chase->DirectorObj) {
        targetCam = chase->DirectorObj->transform();
        targetCam->SetPositionAndRotation(chase->transform()->position(), chase->transform()->rotation());
    }
    setTarget(PlayerCar());
    if (targetCam) {
        GameObject* body = targetCam->gameObject();
        rig = body->GetComponent<engine::Rigidbody>();
        if (!rig) rig = drone::AddBodyRigidbody(body);
        sp = drone::AddBodySphere(body, mater);
    }
    // The saved modes go through the setters, with 0 (off) as the default. Link comes last because
    // switching it on also switches follow on if needed, and that test needs the restored follow
    // state.
    SetshouldLookAt(PlayerPrefsWrapper::GetInt("DirectorShouldLookAt", 0) == 1);
    SetshouldFollow(PlayerPrefsWrapper::GetInt("DirectorShouldFollow", 0) == 1);
    Setlink(PlayerPrefsWrapper::GetInt("DirectorLink", 0) == 1);
    // A stick that is not following the car starts at the camera's pose; a following one keeps its
    // place on the car.
    if (!_shouldFollow && SelfieStickObject && targetCam)
        SelfieStickObject->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
    // Stepping and slow motion are not offered in multiplayer; ShowControls applies the same rule
    // whenever it shows the other controls.
    if (connected()) {
        SetShown(stepButton.get(), false);
        SetShown(timeXGui.get(), false);
    }
    if (EffectsManager* manager = EffectsManager::instance()) manager->ResetAll();
    PauseClicked();
    PlaceOutsideWalls();
    ShowToggle(linkButton.get(), _link);
    SetShown(linkButton.get(), false);
    if (GUIManager* hud = GUIManager::instance(); hud && hud->ChangeTargetButton) {
        GameObject* next = hud->ChangeTargetButton->gameObject();
        // Only a button that was visible is hidden and remembered, so Close does not bring up one
        // that was hidden before.
        if (next->activeInHierarchy()) {
            next->SetActive(false);
            toEnableOnClose.emplace_back(next);
        }
    }
    if (FullReplayGUI* replay = FullReplayGUI::Instance.get()) replay->close();
    if (session) SetShown(session->openReplayButton.get(), false);
}

// Seen from the car, the camera stays on the car's side of a wall, a collider's radius off it.
void Director::PlaceOutsideWalls() {
    if (GameObject* car = PlayerCar()) drone::KeepOnThisSide(car->transform()->position(), targetCam.get(), colliderRadius, mask);
}

void Director::Close() {
    // Close can come as a message and again from OnDestroyed; the flag makes the second call
    // harmless to the state already restored.
    if (closed_) return;
    closed_ = true;
    IsVisible = false;
    EveryplayManager::StopRecord();
    if (EffectsManager* manager = EffectsManager::instance()) manager->ResetAll();
    if (sp) engine::DestroyImmediate(sp.get());
    if (rig) engine::DestroyImmediate(rig.get());
    // Resumes only a paused game, so a game already playing is not started again.
    if (!_shouldPlay) TogglePlayPause();
    if (!SelfieStickObject || !RelayGUIInput::instance) return;
    if (GameObject* car = PlayerCar()) SelfieStickObject->SetParent(car->transform(), true);
    for (auto& go : toEnableOnClose)
        if (go) go->SetActive(true);
    // Emptied so that the next Open collects its own buttons and no stale entries are shown later.
    toEnableOnClose.clear();
    if (FullReplayGUI* replay = FullReplayGUI::Instance.get()) replay->open();
    if (session) SetShown(session->openReplayButton.get(), true);
}

// ---- play, pause, step, speed

void Director::PauseClicked() {
    // The play button is shown here and hidden again by TogglePlayPause. The race controls are
    // left alone in a full replay, while SetshouldPlay(false) brings up the camera controls.
    SetShown(playpauseButton.get(), true);
    drone::Freeze(connected());
    if (!GameManager::IsFullReplay)
        if (GUIManager* hud = GUIManager::instance()) hud->HideControls();
    SetshouldPlay(false);
}

// Works in one direction only: it ends in the playing state whatever the state was before, and
// pausing goes through PauseClicked. When already playing, it merely refreshes the icon and hides
// the camera controls again.
void Director::TogglePlayPause() {
    if (!_shouldPlay) {
        SetShown(playpauseButton.get(), false);
        drone::Play(timeXScale);
        if (!GameManager::IsFullReplay)
            if (GUIManager* hud = GUIManager::instance()) hud->ShowControls();
        // If the session also counts as paused, the pause button is sent a click and a press as if
        // the player had used it. Neither message needs a receiver.
        if (session && session->gamePaused) {
            if (GameObject* pause = GameObject::Find("Pause Button")) {
                pause->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
                pause->SendMessage("OnPress", engine::Value(true), engine::SendMessageOptions::DontRequireReceiver);
            }
        }
        SetShown(linkButton.get(), false);
        if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->NosOff();
    }
    SetshouldPlay(true);
}

void Director::SetshouldPlay(bool on) {
    // Set before SetPlaySprite, which reads it. The camera controls are the opposite of this flag:
    // visible while paused, hidden while playing.
    _shouldPlay = on;
    SetPlaySprite();
    ShowControls(!on);
    if (!on && session) session->StopWarning();
}

void Director::SetPlaySprite() {
    GameObject* icon = ChildNamed(playpauseButton.get(), "icon");
    // The icon shows what a tap would do next, so it is the play icon while the game is paused.
    if (auto* sprite = icon ? icon->GetComponent<engine::UISprite>() : nullptr)
        sprite->SetSpriteName(_shouldPlay ? "pause_icon" : "play_icon");
}

void Director::ShowControls(bool show) {
    for (auto* b : {&moveLeftButton, &moveRightButton, &moveUpButton, &moveDownButton, &rotateLeftButton, &rotateRightButton,
                    &rotateUpButton, &rotateDownButton, &zoomInButton, &zoomOutButton, &lookatButton, &followButton,
                    &effectsPanel})
        SetShown(b->get(), show);
    for (auto& e : defaultEffects) SetShown(e.get(), show);
    SetShown(stepButton.get(), show && !connected());
    SetShown(timeXGui.get(), show && !connected());
    // The slider needs both the controls and the depth of field filter to be on, so resuming and
    // pausing again restores it only if the filter is still switched on.
    SetShown(DOFsliderObject.get(), show && DOFToggled);
}

void Director::PlayStep() {
    Debug::Log("PlayStep Clicked");
    drone::Step(pauseFor);
    // A step leaves `_shouldPlay` unchanged, so the camera controls stay visible.
    SetPlaySprite();
}

void Director::ToggleTimeX() {
    // The two tables are read with the same index, so their entries must stay in the same order
    // and number.
    static constexpr float kSpeeds[] = {1.0f, 0.5f, 0.25f, 0.125f};
    static constexpr const char* kKeys[] = {"1x", "0.5x", "0.25x", "0.125x"};
    const auto next = drone::NextSpeed(kSpeeds, timeXScale);
    if (!next) return;
    // The new speed is only stored here; it reaches the game when TogglePlayPause next passes it
    // to drone::Play.
    timeXScale = kSpeeds[*next];
    const char* key = kKeys[*next];
    if (GameObject* label = ChildNamed(timeXGui.get(), "label"))
        if (auto* text = label->GetComponent<UILabelDynamic>()) text->SetTextKey(key);
    // A setting of zero or less is left as it is; only a positive one follows the chosen speed.
    if (Settings::DirectorTimeScale > 0.0f) Settings::DirectorTimeScale = timeXScale;
}

// ---- modes

void Director::ShowToggle(GameObject* button, bool on) const {
    // The two child icons exclude each other: "icon_d" is shown for on and "icon" for off.
    SetShown(ChildNamed(button, "icon_d"), on);
    SetShown(ChildNamed(button, "icon"), !on);
}

void Director::SetshouldLookAt(bool on) {
    _shouldLookAt = on;
    // In snapshot mode the button is left untouched; SetSnapShotMode(false) later brings its icon
    // up to date with the flag.
    if (!snapShotMode) ShowToggle(lookatButton.get(), on);
}

void Director::SetshouldFollow(bool on) {
    _shouldFollow = on;
    GameObject* car = PlayerCar();
    if (on) {
        if (SelfieStickObject && car) {
            SelfieStickObject->SetParent(car->transform(), true);
            // Height of the stick above the car at the moment follow is switched on: a stick at y
            // 3.0 and a car at y 0.5 give 2.5. Without a car or stick the old value stays, though
            // the mode and icon still change.
            followHeight = SelfieStickObject->position().y - car->transform()->position().y;
        }
    } else if (SelfieStickObject) {
        // Detached, the stick no longer rides along with the car.
        SelfieStickObject->SetParent(nullptr, true);
    }
    ShowToggle(followButton.get(), on);
}

void Director::Setlink(bool on) {
    _link = on;
    PlayerPrefsWrapper::SetInt("DirectorLink", on ? 1 : 0);
    ShowToggle(linkButton.get(), on);
    // Link requires follow. The toggle is used instead of the setter so that the change is saved
    // as well; switching link off leaves follow on.
    if (on && !_shouldFollow) ToggleFollow();
}

void Director::ToggleFollow() {
    SetshouldFollow(!_shouldFollow);
    PlayerPrefsWrapper::SetInt("DirectorShouldFollow", _shouldFollow ? 1 : 0);
}

void Director::ToggleLookAt() {
    SetshouldLookAt(!_shouldLookAt);
    // Saving happens here and not in SetshouldLookAt, so the look-at that SetAutoRotateCamera
    // forces on does not overwrite the player's choice.
    PlayerPrefsWrapper::SetInt("DirectorShouldLookAt", _shouldLookAt ? 1 : 0);
}

void Director::ToggleLink() { Setlink(!_link); }

void Director::SetSnapShotMode(bool on) {
    snapShotMode = on;
    if (!on) ShowToggle(lookatButton.get(), _shouldLookAt);
}

void Director::SetAutoRotateCamera(bool on) {
    autoRotateCamera = on;
    // Works like a light, lasting press of the rotate right button, which sets the same axis to 1.
    rotateVector.x = on ? 0.1f : 0.0f;
    if (!on) return;
    // Auto-rotation needs look-at and switches it on; switching auto-rotation off does not switch
    // look-at off again. The start position and the distance to the car are measured only when
    // switching on.
    SetshouldLookAt(true);
    if (!targetCam) return;
    autoRotateCameraPos = targetCam->position();
    if (GameObject* car = PlayerCar()) autoRotateDistance = Vector3::Distance(car->transform()->position(), targetCam->position());
}

// ---- filters

void Director::FocusClicked() {
    focusToggled = !focusToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kFocus, focusToggled);
    // The buttons in `defaultEffects` are tied to filters by position: 0 is focus, 1 blur, 2 depth
    // of field. A shorter list only loses the icon change, as the filter is toggled before.
    if (!defaultEffects.empty()) ShowToggle(defaultEffects[0].get(), focusToggled);
}

void Director::BlurClicked() {
    blurToggled = !blurToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kBlur, blurToggled);
    if (defaultEffects.size() > 1) ShowToggle(defaultEffects[1].get(), blurToggled);
}

void Director::DOFClicked() {
    DOFToggled = !DOFToggled;
    if (EffectsManager* manager = EffectsManager::instance()) manager->ToggleFilter(EffectsManager::kDepthOfField, DOFToggled);
    if (defaultEffects.size() > 2) ShowToggle(defaultEffects[2].get(), DOFToggled);
    SetShown(DOFsliderObject.get(), DOFToggled);
}

void Director::DOFChange(float value) {
    // Slider value 0.25 gives a focal length of 7.5. The label adds 0.5 before cutting off the
    // fraction, so it reads "08", while the filter gets the exact 7.5.
    Dofvalue = value * 30.0f;
    if (dofValueLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(Dofvalue + 0.5f));
        dofValueLabel->SetText(text);
    }
    // Searched again because the component may not have existed when the mode was opened; once
    // found, the call returns at once.
    FindDepthOfField();
    if (dof) dof->SetFocalLength(Dofvalue);
}

// ---- the buttons' axes

void Director::moveLeft(bool pressed) {
    // The counter goes up on a press and down on a release, so calls must come in pairs for it to
    // return to zero. The camera's right axis is sampled at both moments, not during the hold.
    _moveLeft += pressed ? 1 : -1;
    moveVector.x = pressed ? -1.0f : 0.0f;
    if (targetCam) camRight = targetCam->right();
}

void Director::moveRight(bool pressed) {
    _moveRight += pressed ? 1 : -1;
    moveVector.x = pressed ? 1.0f : 0.0f;
    if (targetCam) camRight = targetCam->right();
}

void Director::moveUp(bool pressed) {
    // Vertical moves follow the same scheme with the camera's up axis: up is +1 and down is -1.
    _moveUp += pressed ? 1 : -1;
    moveVector.y = pressed ? 1.0f : 0.0f;
    if (targetCam) camUp = targetCam->up();
}

void Director::moveDown(bool pressed) {
    _moveDown += pressed ? 1 : -1;
    moveVector.y = pressed ? -1.0f : 0.0f;
    if (targetCam) camUp = targetCam->up();
}

void Director::zoomIn(bool pressed) {
    // Zoom uses the z axis of the move vector, +1 inward and -1 outward, and needs no sampled
    // camera axis.
    _zoomIn += pressed ? 1 : -1;
    moveVector.z = pressed ? 1.0f : 0.0f;
}

void Director::zoomOut(bool pressed) {
    _zoomOut += pressed ? 1 : -1;
    moveVector.z = pressed ? -1.0f : 0.0f;
}

void Director::rotateLeft(bool pressed) {
    // Rotation has its own vector, shared with finger drags and auto-rotation, so the latest
    // writer decides the value.
    _rotateLeft += pressed ? 1 : -1;
    rotateVector.x = pressed ? -1.0f : 0.0f;
}

void Director::rotateRight(bool pressed) {
    _rotateRight += pressed ? 1 : -1;
    rotateVector.x = pressed ? 1.0f : 0.0f;
}

void Director::rotateUp(bool pressed) {
    _rotateUp += pressed ? 1 : -1;
    rotateVector.y = pressed ? 1.0f : 0.0f;
}

void Director::rotateDown(bool pressed) {
    _rotateDown += pressed ? 1 : -1;
    rotateVector.y = pressed ? -1.0f : 0.0f;
}

// ---- finger drags

void Director::OnFingerMoveBegin(int, engine::Vector2 position) {
    start = position;
    engine::UIHit hit;
    // A drag that begins on a widget belongs to that widget until the finger lifts, even if it
    // slides off.
    dragOnWidget_ = engine::UICamera::Raycast(position, hit);
}

void Director::OnFingerMove(int, engine::Vector2 position) {
    if (!mouseMovement || dragOnWidget_) return;
    // Look-at reverses the drag direction. With panSpeed 50 and the finger 20 to the right of its
    // start, x is -20 * -0.5 = 10 without look-at and -10 with it.
    const float s = _shouldLookAt ? 1.0f : -1.0f;
    // Measured from where the drag began, not from the last event, so a finger resting away from
    // the start leaves the rotation value standing.
    rotateVector = engine::Vector2(start.x - position.x, start.y - position.y) * (s * panSpeed / 100.0f);
}

void Director::OnFingerMoveEnd(int, engine::Vector2) {
    // A drag on a widget never set the rotation, so its end must not clear the value a held rotate
    // button has written.
    if (!dragOnWidget_) rotateVector = engine::Vector2(0.0f, 0.0f);
    dragOnWidget_ = false;
}

// ---- the target

void Director::setTarget(GameObject* car) {
    // Without a car the previous helmet and stick stay in use.
    if (!car) {
        Debug::LogError("Car object is null");
        return;
    }
    // Null when this car has no such child; LookAtPoint then uses the car's position.
    targetHelmet = DescendantNamed(car->transform(), "HelmetLookat");
    // The first call adopts the car's own stick or creates one at the camera's pose. Later calls
    // keep that stick and reach the reparenting below.
    if (!SelfieStickObject) {
        if (Transform* stick = DescendantNamed(car->transform(), "SelfieStickObject")) {
            SelfieStickObject = stick;
        } else {
            GameObject* made = GameObject::Create("SelfieStickObject");
            if (targetCam) made->transform()->SetPositionAndRotation(targetCam->position(), targetCam->rotation());
            SelfieStickObject = made->transform();
        }
        return;
    }
    // Only a stick that has a parent moves over to the new car; a free one stays where it stands.
    if (SelfieStickObject->parent()) SelfieStickObject->SetParent(car->transform(), false);
}
