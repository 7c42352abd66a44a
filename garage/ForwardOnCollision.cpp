/*
 * Passes presses and contacts on to the listed receivers through one shared helper, SendToAll,
 * which gives the forwarder's own object as the argument.
 */
#include "garage/ForwardOnCollision.h"

#include "core/Debug.h"
#include "engine/physics/Collision.h"

namespace {
void SendToAll(const std::vector<engine::Ref<engine::GameObject>>& to, const char* message, engine::GameObject* self) {
    // Unset receivers are skipped, and a receiver without a handler for the message is accepted.
    for (const auto& receiver : to)
        if (receiver) receiver->SendMessage(message, engine::Value(self), engine::SendMessageOptions::DontRequireReceiver);
}
} // namespace

ForwardOnMouseDown::ForwardOnMouseDown() { RegisterMessage("OnPress", &ForwardOnMouseDown::OnPress); }

void ForwardOnMouseDown::OnPress(bool pressed) {
    // The release also arrives as "OnPress", with false, and is not forwarded.
    if (pressed) SendToAll(to, "OnObjectMouseDown", gameObject());
}

void ForwardOnMouseDown::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& r : to) map.Remap(r);
}

void ForwardOnCollision::OnHit(const engine::Collision&) { SendToAll(to, "OnObjectCollision", gameObject()); }

void ForwardOnCollision::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& r : to) map.Remap(r);
}

void OutOfRoadChecking::OnStart() { Debug::LogError("Is this used???"); }
