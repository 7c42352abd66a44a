#include "session/arena/NetworkBall.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UILabel.h"

int NetworkBall::hitsCleared = 0;

namespace {
constexpr float kBackToNormalAfter = 3.0f;
} // namespace

NetworkBall::NetworkBall() { RegisterMessage("_backToNormal", &NetworkBall::_backToNormal); }

void NetworkBall::OnCreate() {
    if (!rigidbody) rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    if (!collider) collider = gameObject()->GetComponent<engine::Collider>();
}

void NetworkBall::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rigidbody);
    map.Remap(collider);
    map.Remap(teamName1);
    map.Remap(teamName2);
    map.Remap(Wind);
    map.Remap(shadow);
    map.Remap(glow);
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

void NetworkBall::ShowLabel(int speed) {
    shownSpeed = speed;
    if (showSpeedFor <= 0.0f) return;
    const std::string text = std::to_string(speed);
    if (teamName1) teamName1->SetText(text);
    if (teamName2) teamName2->SetText(text);
}

void NetworkBall::ChangeWindColor(engine::Color color) {
    if (!Wind) return;
    for (auto* trail : Wind->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->material()->SetColor(color);
}

void NetworkBall::SetTeamColours(engine::Color glowColor, engine::Color teamColor) {
    neutralColours = false;
    if (glow) glow->material()->SetColor(glowColor);
    if (teamName1) teamName1->SetColor(teamColor);
    if (teamName2) teamName2->SetColor(teamColor);
    ChangeWindColor(teamColor);
}

void NetworkBall::backToNormal() {
    CancelInvoke("_backToNormal");
    Invoke("_backToNormal", kBackToNormalAfter);
}

void NetworkBall::_backToNormal() {
    SetTeamColours(glowColorNormal, teamColorNormal);
    neutralColours = true;
}

void NetworkBall::ClearHits() { ++hitsCleared; }
