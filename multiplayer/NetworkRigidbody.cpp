#include "multiplayer/NetworkRigidbody.h"

#include <algorithm>
#include <cmath>

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "world/Shake.h"

std::int32_t NetworkRigidbody::id = 0;

namespace {
constexpr float kShakeSpeed = 40.0f;
constexpr float kShakeFactor = 0.0025f;
constexpr float kShakeMax = 0.1f;
}

engine::Rigidbody* NetworkRigidbody::rigidbody() {
    if (!rigidbody_) rigidbody_ = gameObject()->GetComponent<engine::Rigidbody>();
    return rigidbody_.get();
}

GameSession* NetworkRigidbody::Session() {
    if (!session) session = GameSession::Instance;
    return session.get();
}

void NetworkRigidbody::OnCreate() {
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    carBodyLayer = engine::LayerMask::NameToLayer("carbody");
    soccerballLayer = engine::LayerMask::NameToLayer("soccerball");
    GameSession* s = GameSession::Instance.get();
    if (!s) return;
    if (s->isOnline()) {
        myId = id++;
        if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
        OnNetworkCreated();
        return;   // the car stream adds the smoke and the plate
    }
    SetEnabled(false);
    SetIsMine(true);
}

void NetworkRigidbody::OnNetworkCreated() {
    if (auto* view = gameObject()->GetComponent<platform::NetworkView>()) view->view.group = GameSession::kSessionGroup;
}

void NetworkRigidbody::OnStart() {
    session = GameSession::Instance;
    if (!session || !session->isOnline()) {
        SetIsMine(true);
        SetEnabled(false);
    }
}

NetworkRigidbody* NetworkRigidbody::Get(std::int32_t playerId) {
    GameSession* s = GameSession::Instance.get();
    if (!s) return nullptr;
    return Get(s->GetPlayer(playerId));
}

NetworkRigidbody* NetworkRigidbody::Get(const std::shared_ptr<GameSessionPlayer>& player) {
    GameSession* s = GameSession::Instance.get();
    if (!player || !s) return nullptr;
    for (const auto& car : s->cars) {
        if (car && car->owner && car->owner->id == player->id) return car.get();
    }
    return nullptr;
}

NetworkRigidbody* NetworkRigidbody::Get(const platform::RoomPlayer& player) {
    GameSession* s = GameSession::Instance.get();
    return s ? Get(s->GetPlayer(player)) : nullptr;
}

void NetworkRigidbody::ShowName() {
    Session();
    if (!owner) return;
    engine::GameObject* tag = engine::Resources::LoadTemplate("PlayerName");
    if (!tag) return;
    engine::GameObject* made = engine::Instantiate(tag, engine::Vector3::zero(), engine::Quaternion::identity());
    nameObject = made;
    engine::GameObject* com = ZDUtiles::findChildByName(gameObject(), "CoM");
    if (!com) return;
    made->transform()->SetParent(com->transform(), false);
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    made->transform()->SetLocalRotation(engine::Quaternion::identity());
    if (engine::GameObject* label = ZDUtiles::findChildByName(gameObject(), "ppname")) {
        if (auto* text = label->GetComponent<engine::UILabel>()) text->SetText(owner->name);
    }
    ChangeArrowColor(owner->team);
}

void NetworkRigidbody::ChangeArrowColor(FootballTeam team) {
    arrowTeam = team == FootballTeam::Red ? FootballTeam::Red : FootballTeam::Blue;
}

void NetworkRigidbody::HideName() {
    if (nameObject) engine::Destroy(nameObject.get());
    nameObject = nullptr;
}

void NetworkRigidbody::SetFlagTo(const std::string& code) {
    engine::GameObject* pole = ZDUtiles::findChildByName(gameObject(), "pole");
    if (!pole) return;
    auto* renderer = pole->GetComponent<engine::Renderer>();
    if (!renderer) {
        Debug::LogError(gameObject()->name() + " has no renderer on its pole for the flag " + code);
        return;
    }
    if (engine::GameObject* parent = renderer->gameObject()->Parent()) parent->SetActive(true);
    flag = "theme1/HD/flags/flag_" + code;
}

void NetworkRigidbody::Teleport(engine::Vector3 position, engine::Quaternion rotation) {
    teleported = true;
    GameSession* s = Session();
    if (s && s->isOnline()) return;   // the owner sends "teleportRPC" online
    if (!carControl) {
        Debug::LogError("CarControl is null");
        return;
    }
    teleportRPC(position, rotation);
}

void NetworkRigidbody::teleportRPC(engine::Vector3 position, engine::Quaternion rotation) {
    gameObject()->transform()->SetPositionAndRotation(position, rotation);
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    if (carControl) carControl->Reset();
}

void NetworkRigidbody::Pause() {
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    pauseVel = body->velocity();
    pauseAngularVel = body->angularVelocity();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void NetworkRigidbody::Resume() {
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetVelocity(pauseVel);
    body->SetAngularVelocity(pauseAngularVel);
}

void NetworkRigidbody::setVisible(bool show) {
    engine::GameObject* car = gameObject();
    if (!car) {
        Debug::LogError("???");
        return;
    }
    for (auto* c : car->GetComponentsInChildren<engine::Collider>()) c->SetEnabled(show);
    for (auto* r : car->GetComponentsInChildren<engine::Renderer>()) r->SetEnabled(show);
    for (auto* l : car->GetComponentsInChildren<engine::Light>()) l->SetEnabled(show);
    for (auto* t : car->GetComponentsInChildren<engine::UILabel>(true)) t->SetEnabled(show);
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetConstraints(show ? engine::RigidbodyConstraints::None : engine::RigidbodyConstraints::FreezeAll);
        if (show && carControl) carControl->FixCenterOfMass();
    }
    if (engine::GameObject* team = ZDUtiles::findChildByName(car, "ppteam")) team->SetActive(show);
    visible = show;
}

void NetworkRigidbody::Reset(bool resetStats) {
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    if (carControl) {
        carControl->flagOut = false;
        carControl->honkHorn = false;
        carControl->SetLightsOn(false);
        carControl->sirenOn = false;
        carControl->brakeInput = 0.0f;
        carControl->handbrakeInput = 0.0f;
        carControl->steerInput = 0.0f;
        carControl->motorInput = 0.0f;
    }
    if (resetStats) likes = 0;
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void NetworkRigidbody::ResetInput() {
    if (!carControl) return;
    carControl->steerInput = 0.0f;
    carControl->motorInput = 0.0f;
    carControl->brakeInput = 0.0f;
    carControl->handbrakeInput = 0.0f;
    carControl->gearInput = ai ? 1 : 0;
    carControl->flagOut = false;
    carControl->honkHorn = false;
    carControl->SetLightsOn(false);
    carControl->hazardsOn = false;
    carControl->sirenOn = false;
}

void NetworkRigidbody::SetFlagOut() { if (carControl) carControl->flagOut = true; }
void NetworkRigidbody::SetHonkHorn() { if (carControl) carControl->honkHorn = true; }
void NetworkRigidbody::SetLightsOn() { if (carControl) carControl->SetLightsOn(true); }
void NetworkRigidbody::SetSirenOn() { if (carControl) carControl->sirenOn = true; }
void NetworkRigidbody::SetHazardsOn() { if (carControl) carControl->hazardsOn = true; }

const NetworkRigidbody::CarHit* NetworkRigidbody::getLastCarHitBefore(float time) const {
    for (auto it = carHits.rbegin(); it != carHits.rend(); ++it) {
        if (it->time < time) return &*it;
    }
    return nullptr;
}

void NetworkRigidbody::fixTransfor() {
    if (!owner) return;
    owner->pos = gameObject()->transform()->position();
    owner->rot = gameObject()->transform()->rotation();
}

void NetworkRigidbody::OnHit(const engine::Collision& collision) {
    GameSession* s = Session();
    if (!s || !collision.collider) return;
    engine::GameObject* root = collision.collider->gameObject()->transform()->root()->gameObject();
    const int layer = root->layer();
    if (layer == soccerballLayer) {
        DoShake();
        return;
    }
    if (layer != carBodyLayer || root == gameObject()) return;
    CarHit hit;
    if (auto* other = root->GetComponent<NetworkRigidbody>()) hit.player = other->owner;
    hit.time = s->currentTime;
    if (engine::Rigidbody* body = rigidbody()) hit.vel = body->velocity();
    carHits.push_back(std::move(hit));
    DoShake();
}

void NetworkRigidbody::DoShake() {
    GameSession* s = Session();
    if (!s || s->rigidPlayer.get() != this) return;
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (!camera || camera->shouldFollow()) return;
    if (!s->shake) {
        if (!camera->ShakeAnimator) return;
        s->shake = camera->ShakeAnimator->AddComponent<Shake>();
        if (s->shake) s->shake->shakeTime = 0.2f;
    }
    engine::Rigidbody* body = rigidbody();
    if (!body || !s->shake) return;
    const float speed = body->velocity().magnitude();
    if (speed > kShakeSpeed) s->shake->DoShake(std::min(speed * kShakeFactor, kShakeMax));
}
