// A car's state-stream message as another player's client delivers it: the input is a room
// message payload whose fields are the stream's items. The remote car reads it, then runs a
// few physics steps of the correction; its body must stay finite whatever arrives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomWire.h"

namespace {

std::shared_ptr<engine::ManualClock> Clock() {
    static std::shared_ptr<engine::ManualClock> clock = [] {
        auto c = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(c);
        static platform::RoomClient offline;   // not connected: no car is the local player's
        platform::RoomClient::SetGame(&offline);
        std::atexit([] {
            platform::RoomClient::SetGame(nullptr);
            engine::Engine::Shutdown();
        });
        return c;
    }();
    return clock;
}

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(engine::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clock = Clock();
    platform::RoomMessage message;
    std::string error;
    if (!platform::DecodeRoomPayload(data, size, message, error)) return 0;
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    car->AddComponent<platform::NetworkView>()->view.ownerActor = 5;
    auto* rigid = car->AddComponent<NetworkRigidbody>();
    rigid->SetEnabled(true);
    platform::RoomStream stream(message.fields, 5);
    rigid->OnStateStream(stream);
    for (int i = 0; i < 4; ++i) rigid->OnPhysicsStep();
    clock->Advance(0.02);
    engine::Engine::Step();
    if (!Finite(body->position()) || !Finite(body->velocity()) || !Finite(body->angularVelocity()) ||
        !Finite(body->rotation()))
        __builtin_trap();
    engine::DestroyImmediate(car);
    return 0;
}
