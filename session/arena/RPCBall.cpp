/*
 * Passes knocks on this object between clients. A local hit sends the velocity of the body that
 * struck it to the other clients in the room, and their handler for the same call name adds that
 * vector to its own rigidbody as an impulse. Listening needs a NetworkView on the object; sending
 * needs a room as well, and without them the hit stays local.
 */
#include "session/arena/RPCBall.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "platform/RoomClient.h"
#include "session/arena/NetworkBall.h"

namespace {
const char* const kCall = "SendCollisionInfo";
} // namespace

void RPCBall::OnCreate() { rigidbody = gameObject()->GetComponent<engine::Rigidbody>(); }

void RPCBall::OnActivated() {
    // The flag keeps the handler to one registration across repeated activations. A missing view
    // leaves it unset, so a later activation tries again.
    if (listening_) return;
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!view) return;
    listening_ = true;
    engine::Ref<RPCBall> self(this);
    view->view.On(kCall, {platform::KindOf<platform::RoomVector>()},
                  [self](const platform::CallInfo&, const platform::RoomArray& args) {
                      const auto* v = args.empty() ? nullptr : args[0].Get<platform::RoomVector>();
                      if (self && v) self->SendCollisionInfo(engine::Vector3(v->x, v->y, v->z));
                  });
}

void RPCBall::OnHit(const engine::Collision& collision) {
    if (!collision.rigidbody) return;
    platform::RoomClient* client = platform::RoomClient::Game();
    const auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!client || !client->InRoom() || !view) return;
    const engine::Vector3 v = collision.rigidbody->velocity();
    client->Call(view->view, kCall, platform::RoomClient::Target::Others, {platform::RoomVector{v.x, v.y, v.z}});
}

void RPCBall::SendCollisionInfo(engine::Vector3 force) {
    // NaN compares false with any limit, so the length test alone would let it through. Against
    // 200, (100, 100, 100) is about 173 long and passes, while (150, 150, 0) is about 212 and is
    // dropped.
    const bool finite = std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z);
    if (!finite || force.magnitude() > NetworkBall::kMaxCollisionPush) {
        Debug::LogWarning("SendCollisionInfo : push dropped");
        return;
    }
    if (rigidbody) rigidbody->AddForce(force, engine::ForceMode::Impulse);
}
