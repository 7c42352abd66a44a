/*
 * Sets the blur from the car's speed each frame; OnStart finds both objects once and disables the
 * component if either is missing.
 */
#include "world/CarMotionBlur.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/ImageEffects.h"
#include "race_view/challenges/RacingSystem.h"

void CarMotionBlur::OnStart() {
    system = engine::FindObjectOfType<RacingSystem>();
    if (!system) {
        Debug::Log("Car system is null");
        SetEnabled(false);
        return;
    }
    blur = engine::FindObjectOfType<engine::MotionBlur>();
    if (!blur) {
        Debug::Log("Blur is null");
        SetEnabled(false);
    }
}

void CarMotionBlur::OnFrame() {
    // Standing still gives 0.5; a speed of 90 gives 0.1 + 0.5 = 0.6.
    if (system && blur) blur->blurAmount = system->carSpeed / 180.0f * 0.2f + 0.5f;
}
