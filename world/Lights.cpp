/*
 * Keeps the car's light objects and clips in step with the control's _lightOn flag. StartUp waits,
 * finds the references that are still unset and writes the first value of the flag; OnFrame then
 * follows the flag, whoever changes it. isLightOn records the last state OnFrame faded to, so a
 * clip starts once per change and not every frame.
 */
#include "world/Lights.h"

#include "car/vehicle/CarControl.h"
#include "core/ZDUtiles.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "startup/SceneParameters.h"

void Lights::OnStart() { Reset(); }

void Lights::Reset() {
    // Stopping the earlier routine first leaves a single pending decision after repeated resets.
    StopRoutine(startUp_);
    startUp_ = StartRoutine(StartUp());
}

engine::Routine Lights::StartUp() {
    co_await engine::WaitForSeconds(kStartDelay);
    if (!carControl) carControl = GetComponent<CarControl>();
    if (!startupObject)
        if (engine::GameObject* child = ZDUtiles::findChildByName(gameObject(), "Startupobjects", false))
            startupObject = child->transform();
    if (!lightAnimation)
        if (engine::GameObject* child = ZDUtiles::findChildByName(gameObject(), "Startuplights", false))
            lightAnimation = child->GetComponent<engine::Animation>();
    // The presence of the parameter decides; its value is not read.
    const bool sunny = SceneParameters::ParamExist("Sun");
    if (engine::Transform* lights = startupObject.get()) lights->gameObject()->SetActive(!sunny);
    if (CarControl* control = carControl.get()) control->_lightOn = !sunny;
    if (engine::Animation* animation = lightAnimation.get()) {
        // isLightOn is left to the frame step.
        if (sunny && isLightOn) animation->CrossFade(lightsDown);
        else if (!sunny && !isLightOn) animation->CrossFade(lightsUp);
    }
}

void Lights::OnFrame() {
    CarControl* control = carControl.get();
    engine::Transform* lights = startupObject.get();
    // Until StartUp has found them, or they were set beforehand, there is nothing to switch.
    if (!control || !lights) return;
    engine::GameObject* group = lights->gameObject();
    engine::Animation* animation = lightAnimation.get();
    if (control->_lightOn) {
        if (!group->activeSelf()) group->SetActive(true);
        // With no animation isLightOn stays unchanged, so the fade still plays if one is set
        // later.
        if (animation && !isLightOn) {
            animation->CrossFade(lightsUp);
            isLightOn = true;
        }
    } else {
        if (group->activeSelf()) group->SetActive(false);
        if (animation && isLightOn) {
            animation->CrossFade(lightsDown);
            isLightOn = false;
        }
    }
}

void Lights::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carControl);
    map.Remap(startupObject);
    map.Remap(lightAnimation);
}
