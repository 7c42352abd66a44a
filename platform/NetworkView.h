#pragma once
// A scene object's presence in the room: its view (id, owner, group, ownership, whether it
// stays when its owner leaves) and the networked behaviours on the object, which write and
// read its state stream and hear its calls.
#include "engine/Behaviour.h"
#include "platform/RoomView.h"

namespace platform {

class RoomClient;

class NetworkBehaviour : public engine::Behaviour {
public:
    // The object came into being through a networked creation.
    virtual void OnNetworkCreated() {}
    // Writes the state when the stream is writing, reads it when reading.
    virtual void OnStateStream(RoomStream& stream) {}
};

class NetworkView : public engine::Behaviour {
public:
    RoomView view;

    // The game's client unless another is set.
    void SetClient(RoomClient* client);
    bool IsMine() const;
    // Tells every networked behaviour on the object that it was created over the network.
    void NetworkCreated();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    RoomClient* client_ = nullptr;
    RoomClient* registered_ = nullptr;
};

} // namespace platform
