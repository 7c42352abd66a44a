#pragma once
// Forwarders of an object's events to receiver objects, each sent the message with the
// forwarder's own object: a pointer press on its collider ("OnObjectMouseDown") and every
// contact that begins ("OnObjectCollision").
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class ForwardOnMouseDown : public engine::Behaviour {
public:
    ForwardOnMouseDown();
    std::vector<engine::Ref<engine::GameObject>> to;
    void OnPress(bool pressed);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class ForwardOnCollision : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> to;

protected:
    void OnHit(const engine::Collision& collision) override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

// Off-road state of a race car, read by the race HUD; nothing sets it.
class OutOfRoadChecking : public engine::Behaviour {
public:
    bool isOutOfRoad = false;

protected:
    void OnStart() override;
};
