#include "session/arena/NetworkBall.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

int NetworkBall::hitsCleared = 0;

void NetworkBall::OnCreate() {
    if (!rigidbody) rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    if (!collider) collider = gameObject()->GetComponent<engine::Collider>();
}

void NetworkBall::SetVisible(bool show) {
    visible = show;
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(show);
    if (shadow) shadow->SetActive(show);
    if (Wind) Wind->SetActive(show);
}

void NetworkBall::Freez(bool frozen) {
    if (!rigidbody) return;
    rigidbody->SetConstraints(frozen ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
}

void NetworkBall::Pause() {
    if (!rigidbody) return;
    pauseVel = rigidbody->velocity();
    pauseAngularVel = rigidbody->angularVelocity();
    Freez(true);
}

void NetworkBall::Resume() {
    if (!rigidbody) return;
    Freez(false);
    rigidbody->SetVelocity(pauseVel);
    rigidbody->SetAngularVelocity(pauseAngularVel);
}

void NetworkBall::ClearHits() { ++hitsCleared; }
