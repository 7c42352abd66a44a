/*
 * Holds small prop behaviours that work independently of each other. The eye eases a look point
 * towards a camera and switches itself off while out of view. The bats wait in a routine for the
 * tutorial object to vanish, then set a flag shared by all instances. The talk picker is a state
 * machine run once a frame, going from a click through aiming to the dialog state.
 */
#include "world/PropAnimations.h"

#include "core/Debug.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Quaternion.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "garage/DriverCustomizer.h"
#include "world/SceneryTypes.h"

using engine::Vector3;

// --- MummyEye

bool MummyEye::AnimatesIn(const std::string& sceneName) {
    // The comparison is case-sensitive, and the names mix "MainMenu" with "Mainmenu".
    return sceneName == "MainMenuCorvanne" || sceneName == "MainmenuGarage" || sceneName == "MainmenuAirplane";
}

void MummyEye::OnStart() {
    if (!targetCamera) {
        if (engine::GameObject* found = engine::GameObject::Find(TolmekCameraName)) {
            targetCamera = found->transform();
            // Starts the look point at the camera, so the eye doesn't have to swing there from the
            // origin.
            pos = found->transform()->position();
        }
    }
    // Only the Animation component is switched off; the eye goes on following the camera in every
    // scene.
    if (!AnimatesIn(engine::SceneManager::GetActiveScene().name()))
        if (auto* a = GetComponent<engine::Animation>()) a->SetEnabled(false);
    oldTime = engine::Time::realtimeSinceStartup();
}

void MummyEye::OnFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    deltaTime = now - oldTime;
    oldTime = now;
    engine::Transform* target = targetCamera.get();
    if (!target) return;
    // Covers a share of the remaining gap: at speed 1 a frame of 0.02 s closes 2% of it, so the
    // look point trails a moving camera.
    pos = pos + (target->position() - pos) * (speed * deltaTime);
    const Vector3 look = pos - transform()->position();
    // A look point on the eye itself gives no direction, so the last rotation is kept.
    if (look.sqrMagnitude() > 1e-8f) transform()->SetRotation(engine::Quaternion::LookRotation(look));
}

void MummyEye::OnBecameVisible() {
    // Undoes OnBecameInvisible, which relies on the engine calling this on a disabled component.
    SetEnabled(true);
    // Without this the first frame would count the whole time out of view: 10 s at speed 1 would
    // throw the look point far past the camera.
    oldTime = engine::Time::realtimeSinceStartup();
    // From the eye's own position the first step lies on the line to the camera, so the eye faces
    // it at once and doesn't swing over from an old look point.
    if (targetCamera) pos = transform()->position();
}

void MummyEye::OnBecameInvisible() { SetEnabled(false); }

void MummyEye::RemapReferences(const engine::ReferenceMap& map) { map.Remap(targetCamera); }

// --- HalweenBats

bool HalweenBats::played = false;

void HalweenBats::OnActivated() {
    // The flag is static, so once the flock has been shown, any later activation destroys its
    // bats.
    if (played) {
        if (bats) engine::Destroy(bats.get());
        return;
    }
    StartRoutine(WaitForTutorial());
}

engine::Routine HalweenBats::WaitForTutorial() {
    // Hidden first so the flock isn't seen during the wait, which looks for the tutorial every 0.2
    // s and is skipped when there is none.
    if (bats) bats->SetActive(false);
    while (engine::GameObject::Find("Tutorial")) co_await engine::WaitForSeconds(0.2f);
    if (bats) bats->SetActive(true);
    // An object that is inactive by now doesn't use up the single showing.
    if (gameObject()->activeInHierarchy()) played = true;
}

void HalweenBats::RemapReferences(const engine::ReferenceMap& map) { map.Remap(bats); }

// --- ChatOnClick

void ChatOnClick::OnFrame() {
    // Every case returns, so the state changes at most once a frame.
    switch (state) {
    case ChattingState::Idle: {
        if (!engine::Input::GetMouseButtonDown(0)) return;
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        const auto at = engine::Input::mousePosition();
        // A tap on the interface must not also pick a character behind it.
        if (TapOnInterface(at.x, at.y)) return;
        const engine::Ray ray = camera->ScreenPointToRay(Vector3(at.x, at.y, 0.0f));
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, rayLength)) return;
        engine::Collider* c = hit.collider.get();
        engine::GameObject* picked = c ? c->gameObject() : nullptr;
        if (!picked || !engine::ComponentTypes::Find(picked, "DialogSystemComponent")) return;
        currentPickedObject = picked;
        Debug::Log("currentPickedObject  : " + picked->name(), this);
        state = ChattingState::StartAiming;
        return;
    }
    case ChattingState::StartAiming:
        oldPickedObject = currentPickedObject;
        state = ChattingState::Aiming;
        return;
    case ChattingState::Aiming: {
        engine::GameObject* other = currentPickedObject.get();
        // The picked object can vanish while the two are turning; going back to Idle lets a new
        // click pick another.
        if (!other) {
            state = ChattingState::Idle;
            return;
        }
        engine::Transform* me = transform();
        engine::Transform* them = other->transform();
        Vector3 toThem = them->position() - me->position();
        // Dropping the height difference keeps both characters upright as they turn.
        toThem.y = 0.0f;
        if (toThem.sqrMagnitude() < 1e-8f) return;
        // Used as a share of the remaining angle: AimSpeed 2 and a frame of 0.02 s turn each by 4%
        // of it. The turn slows as it nears its end, hence the 5 degree tolerance below, which is
        // measured on the picked character only.
        const float t = AimSpeed * engine::Time::deltaTime();
        const engine::Quaternion faceThem = engine::Quaternion::LookRotation(toThem);
        const engine::Quaternion faceMe = engine::Quaternion::LookRotation(toThem * -1.0f);
        me->SetRotation(engine::Quaternion::Slerp(me->rotation(), faceThem, t));
        them->SetRotation(engine::Quaternion::Slerp(them->rotation(), faceMe, t));
        if (engine::Quaternion::Angle(them->rotation(), faceMe) < 5.0f) state = ChattingState::ShowDialogs;
        return;
    }
    default:
        UpdateShowDialog();
        return;
    }
}

void ChatOnClick::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(oldPickedObject);
    map.Remap(currentPickedObject);
}

// --- the rest

void CharacterAnimEvent::OnCreate() { RegisterMessage("walkSound", &CharacterAnimEvent::walkSound); }

void PlayDriverAnim::OnStart() { Debug::LogError("================================ is this used ????????????????", this); }

void PlayDriverAnim::PlayAnimation() { (void)engine::FindObjectOfType<DriverCustomizer>(); }

void RacerBodySelection::OnStart() {
    Debug::LogError("IsThis Used----------------", this);
    // Removes the whole object, not just this component.
    engine::Destroy(gameObject());
}
