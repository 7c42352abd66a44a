#include "platform/NetworkView.h"

#include "engine/GameObject.h"
#include "platform/RoomClient.h"

namespace platform {

void NetworkView::OnActivated() {
    // Bound anew on every activation, so a copied object streams its own behaviours.
    view.ClearObservers();
    view.Observe([this](RoomStream& stream) {
        // By index over the object's own list: a stream collects no list of its behaviours.
        const auto& components = gameObject()->components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (auto* b = dynamic_cast<NetworkBehaviour*>(components[i].get()); b && b->enabled())
                b->OnStateStream(stream);
    });
    registered_ = client_ ? client_ : RoomClient::Game();
    if (registered_) registered_->RegisterView(&view);
}

void NetworkView::SetClient(RoomClient* client) {
    if (registered_) registered_->UnregisterView(&view);
    registered_ = nullptr;
    client_ = client;
    if (isActiveAndEnabled()) OnActivated();
}

void NetworkView::OnDeactivated() {
    if (registered_) registered_->UnregisterView(&view);
    registered_ = nullptr;
}

bool NetworkView::IsMine() const {
    const RoomClient* c = registered_ ? registered_ : (client_ ? client_ : RoomClient::Game());
    if (!c) return true;
    const std::int32_t me = c->LocalPlayer().actor;
    return view.ownerActor == me || (view.ownerActor == 0 && c->IsMasterClient());
}

void NetworkView::NetworkCreated() {
    for (auto* b : gameObject()->GetComponents<NetworkBehaviour>()) b->OnNetworkCreated();
}

} // namespace platform
