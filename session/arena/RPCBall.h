#pragma once
// Pushes a body on the other clients after it touched this one ("SendCollisionInfo").
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "platform/NetworkView.h"

namespace engine { class Rigidbody; }

class RPCBall : public platform::NetworkBehaviour {
public:
    engine::Ref<engine::Rigidbody> rigidbody;

    // Adds a peer's push as an impulse; only finite and at most 200 long.
    void SendCollisionInfo(engine::Vector3 force);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnHit(const engine::Collision& collision) override;

private:
    bool listening_ = false;
};
