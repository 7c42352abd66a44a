/*
 * Sends open and close triggers to the door animator, opening at the start unless a room is
 * connected or the flag is off.
 */
#include "car/vehicle/CarAnimations.h"

#include "car/vehicle/RoomConnection.h"
#include "core/Debug.h"
#include "engine/animation/Animator.h"

void CarAnimations::OnStart() {
    // In a room this leaves before the lookup, so animator stays as it was assigned; while it is
    // empty the triggers are skipped.
    if (CarRoomConnected()) return;
    animator = GetComponentInChildren<engine::Animator>();
    if (shouldStartOnAwake) StartAnimation();
}

void CarAnimations::StartAnimation() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("openDoor");
    Debug::LogError("====================================== not used ???????????????????????????", this);
}

void CarAnimations::EndAnimation() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("closeDoor");
}

void CarAnimations::OnRoomInstantiate() { EndAnimation(); }

void CarAnimations::RemapReferences(const engine::ReferenceMap& map) { map.Remap(animator); }
