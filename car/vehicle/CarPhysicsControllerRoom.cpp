// The state call through the room service: sent by the car's owner to every player, heard on
// the car's network view with the sender the service stamps.
#include <cstdint>

#include "car/vehicle/CarPhysicsController.h"
#include "engine/GameObject.h"
#include "multiplayer/CallRules.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"

namespace {

const char* const kStateCall = "ChangeStateRPC";

platform::NetworkView* ViewOf(const CarPhysicsController& c) { return c.GetComponent<platform::NetworkView>(); }

bool Connected() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->InRoom();
}

bool OwnsView(const CarPhysicsController& c) {
    const platform::NetworkView* view = ViewOf(c);
    return view && view->IsMine();
}

void Send(CarPhysicsController& c, int state) {
    platform::RoomClient* client = platform::RoomClient::Game();
    const platform::NetworkView* view = ViewOf(c);
    if (client && view)
        client->Call(view->view, kStateCall, platform::RoomClient::Target::All, {static_cast<std::int32_t>(state)});
}

bool Listen(CarPhysicsController& c) {
    platform::NetworkView* view = ViewOf(c);
    if (!view) return false;
    engine::Ref<CarPhysicsController> target(&c);
    // The call's rule (the view's owner) is checked before the handler, on the service's stamp.
    CallRules::Apply(view->view, CallRules::ViewKind::Car);
    view->view.On(kStateCall, {platform::KindOf<std::int32_t>()},
                  [target](const platform::CallInfo& info, const platform::RoomArray& args) {
                      CarPhysicsController* controller = target.get();
                      const std::int32_t* state = args.empty() ? nullptr : args[0].Get<std::int32_t>();
                      if (!controller || !state) return;
                      controller->ChangeStateRPC(*state, info.sender, info.sender);
                  });
    return true;
}

} // namespace

CarPhysicsController::Room CarPhysicsController::room{&Connected, &OwnsView, &Send, &Listen};
