/*
 * Shows the top or the bottom half of a room by switching mesh renderers, depending on whether the
 * local car is in one of the room triggers. Each RoomTrigger reports car colliders to the
 * MysteryRoom above it, which lists the occupied triggers in activeRooms and calls checkRooms
 * after a change. An empty list selects the top, otherwise the bottom.
 */
#include "world/MysteryRoom.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "car/input/RelayGUIInput.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Other cars must not switch the view, so only the object the relay holds as current passes; with
// no relay, none does.
bool IsLocalCar(engine::GameObject* car) {
    RelayGUIInput* relay = RelayGUIInput::instance.get();
    return car && relay && relay->currentCarObject.get() == car;
}

void Record(engine::Transform* half, std::vector<std::pair<engine::Ref<engine::MeshRenderer>, bool>>& out) {
    out.clear();
    if (!half) return;
    // The enabled state is kept beside each renderer so that Show leaves alone those that were off
    // at the start.
    for (auto* r : half->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) out.emplace_back(r, r->enabled());
}

// Recorded-enabled renderers of `on` switched on, those of `off` switched off; renderers gone
// since the start are skipped.
void Show(const std::vector<std::pair<engine::Ref<engine::MeshRenderer>, bool>>& on,
          const std::vector<std::pair<engine::Ref<engine::MeshRenderer>, bool>>& off) {
    for (const auto& [r, was] : on)
        if (r && was && !r->enabled()) r->SetEnabled(true);
    for (const auto& [r, was] : off)
        if (r && was && r->enabled()) r->SetEnabled(false);
}

bool IsCarCollider(const engine::Collider* c) {
    std::string name = c ? c->gameObject()->name() : std::string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return name == "carcolider";
}

engine::GameObject* CarOf(const engine::Collider* c) {
    // The car is taken to be exactly two levels above the collider. A shallower hierarchy gives
    // null, which IsLocalCar rejects.
    engine::Transform* parent = c->transform()->parent();
    engine::Transform* car = parent ? parent->parent() : nullptr;
    return car ? car->gameObject() : nullptr;
}

} // namespace

void MysteryRoom::OnStart() {
    // Both halves are recorded before checkRooms, which changes the very states being recorded.
    Record(top.get(), topRenderers);
    Record(bottom.get(), bottomRenderers);
    checkRooms();
}

void MysteryRoom::CarEnteredRoom(RoomTrigger* room, engine::GameObject* car) {
    // A trigger already listed is not added twice, so one exit is enough to remove it.
    if (!IsLocalCar(car) || std::find(activeRooms.begin(), activeRooms.end(), room) != activeRooms.end()) return;
    activeRooms.push_back(room);
    checkRooms();
}

void MysteryRoom::CarExitedRoom(RoomTrigger* room, engine::GameObject* car) {
    auto it = std::find(activeRooms.begin(), activeRooms.end(), room);
    if (!IsLocalCar(car) || it == activeRooms.end()) return;
    // With overlapping triggers, leaving one of two keeps the other listed and the bottom half
    // stays on.
    activeRooms.erase(it);
    checkRooms();
}

void MysteryRoom::checkRooms() {
    StopAllRoutines();
    if (activeRooms.empty()) StartRoutine(enableTop());
    else StartRoutine(enableBottom());
}

engine::Routine MysteryRoom::enableTop() {
    Show(topRenderers, bottomRenderers);
    co_return;
}

engine::Routine MysteryRoom::enableBottom() {
    Show(bottomRenderers, topRenderers);
    co_return;
}

void MysteryRoom::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(top);
    map.Remap(bottom);
}

void RoomTrigger::OnCreate() { mysteryRoom = GetComponentInParent<MysteryRoom>(); }

void RoomTrigger::OnZoneEnter(engine::Collider* other) {
    if (mysteryRoom && IsCarCollider(other)) mysteryRoom->CarEnteredRoom(this, CarOf(other));
}

void RoomTrigger::OnZoneExit(engine::Collider* other) {
    if (mysteryRoom && IsCarCollider(other)) mysteryRoom->CarExitedRoom(this, CarOf(other));
}

void RoomTrigger::OnDestroyed() {
    // Left in the list, a destroyed trigger would keep it from becoming empty, and later checks
    // would go on choosing the bottom.
    if (MysteryRoom* room = mysteryRoom.get()) {
        auto& rooms = room->activeRooms;
        rooms.erase(std::remove(rooms.begin(), rooms.end(), this), rooms.end());
    }
}
