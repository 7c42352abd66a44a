/*
 * Publishes the current manager; a destroyed one clears only its own entry.
 */
#include "car/vehicle/SkidManager.h"

#include "car/vehicle/Skidmarks.h"

engine::Ref<SkidManager> SkidManager::instance;

void SkidManager::OnCreate() { instance = this; }

void SkidManager::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}
