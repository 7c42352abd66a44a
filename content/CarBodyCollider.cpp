#include "content/CarBodyCollider.h"

#include "content/PhysicsLayers.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace content {

void AddCarBodyCollider(engine::GameObject* car) {
    auto* body = engine::GameObject::Create("Body");
    body->SetLayer(kLayerCarBody);
    body->transform()->SetParent(car->transform(), false);
    auto* colider = engine::GameObject::Create("CarColider");
    colider->SetLayer(kLayerCarBody);
    colider->transform()->SetParent(body->transform(), false);
    // Just inside the car's own body box (1.8 x 0.6 x 4.2, centred 0.5 up): the car's bounds,
    // mass and inertia stay as they were, and the body box stays the first thing rays meet.
    auto* box = colider->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(1.7f, 0.5f, 4.1f));
    box->SetCenter(engine::Vector3(0.0f, 0.5f, 0.0f));
}

} // namespace content
