/*
 * Keeps the players' copies of the ball in step by letting the one hit last lead. Car contacts and
 * incoming states compete through a static hit time shared by all balls; a later time makes its
 * ball the leader, and OnFrame steers the session's own ball after that leader. Owners write
 * position, velocity and their last hit to the stream, and receivers apply them to their copy. The
 * velocity stored at each physics step is what the next contact is judged against.
 */
#include "session/arena/NetworkBall.h"

#include <cmath>
#include <string>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "ui/GuiManager.h"

std::int32_t NetworkBall::myLastHitBallTime = 0;
std::int32_t NetworkBall::myLastHitter = -1;
std::int32_t NetworkBall::lastHitBallTime = 0;
std::int32_t NetworkBall::lastHitter = 0;
engine::Ref<NetworkBall> NetworkBall::lastBallHitted;
engine::Ref<NetworkBall> NetworkBall::masterBall;
float NetworkBall::lastConnectionLostMessageTime = 0.0f;
int NetworkBall::hitsCleared = 0;

namespace {

using engine::Vector3;

// Every trail under the object, inactive ones too, without collecting them first.
void TintTrails(const engine::Transform* at, engine::Color color) {
    for (const auto& c : at->gameObject()->components())
        if (auto* trail = dynamic_cast<engine::TrailRenderer*>(c.get())) trail->material()->SetColor(color);
    for (const engine::Transform* child : at->children()) TintTrails(child, color);
}

constexpr float kBackToNormalAfter = 3.0f;
constexpr float kShowSpeedFor = 4.0f;
constexpr float kFollowSnapDistance = 5.0f;
constexpr float kMasterClaimSilence = 1.0f;
constexpr std::int32_t kHighDelayMs = 1200;
constexpr float kHighDelayEvery = 1200.0f;
constexpr float kSaveRay = 50.0f;
constexpr float kSaveMinSpeed = 5.0f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Direction and length interpolated apart, about the world origin.
Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A vector of almost no length has no direction to turn from, so a straight blend is used.
    if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
    const Vector3 na = a * (1.0f / la);
    const Vector3 nb = b * (1.0f / lb);
    const float dot = engine::Mathf::Clamp(Vector3::Dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // The part of nb at right angles to na. It vanishes when both point the same or the opposite
    // way, and the directions are then blended straight. Example: a = (2,0,0), b = (0,0,4), t =
    // 0.5 turns 45 degrees at length 3 and gives about (2.12, 0, 2.12).
    Vector3 rel = nb - na * dot;
    Vector3 dir = rel.magnitude() < 1e-6f ? Vector3::Lerp(na, nb, t).normalized()
                                          : na * std::cos(theta) + rel.normalized() * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

platform::RoomClient* InRoomClient() {
    platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->InRoom() ? client : nullptr;
}

NetworkRigidbody* CarOf(const engine::Collision& c) {
    if (!c.collider) return nullptr;
    engine::GameObject* root = c.collider->transform()->root()->gameObject();
    if (auto* car = root->GetComponent<NetworkRigidbody>()) return car;
    return c.collider->GetComponentInParent<NetworkRigidbody>();
}

} // namespace

// backToNormal invokes the method by this string, so both spellings must match.
NetworkBall::NetworkBall() { RegisterMessage("_backToNormal", &NetworkBall::_backToNormal); }

bool NetworkBall::IsLaterHit(std::int32_t a, std::int32_t known) {
    if (a == 0) return false;
    if (known == 0) return true;
    // Subtracting as unsigned lets the clock wrap, where signed overflow would be undefined.
    // Example: a = -2147483643 just after the wrap and known = 2147483640 just before it differ by
    // 13, so a is later.
    const std::int32_t diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(known));
    return diff > 0;
}

std::int32_t NetworkBall::NetworkMs() {
    platform::RoomClient* client = platform::RoomClient::Game();
    return client ? client->ServerTimestamp() : 0;
}

GameSession* NetworkBall::Session() {
    if (!session) session = GameSession::Instance;
    return session.get();
}

bool NetworkBall::IsOwned() const {
    if (!InRoomClient()) return true;
    const auto* view = gameObject()->GetComponent<platform::NetworkView>();
    // A ball without a network view has no remote owner and counts as owned too.
    return !view || view->IsMine();
}

bool NetworkBall::IsSessionBall() const {
    // Being const, this cannot store the session the way Session() does, so it reads the instance
    // directly when none is bound.
    const GameSession* s = session ? session.get() : GameSession::Instance.get();
    return s && s->myBall.get() == this;
}

void NetworkBall::OnCreate() {
    if (!rigidbody) rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    if (!collider) collider = gameObject()->GetComponent<engine::Collider>();
    // What blocks the ball: Follow casts its ray against these layers, and Receive adds cars and
    // goals to them.
    mask = engine::LayerMask::GetMask({"wall", "ground"});
    carBodyLayer = engine::LayerMask::NameToLayer("carbody");
    goalLayer = engine::LayerMask::NameToLayer("goal");
    ghostLayer = engine::LayerMask::NameToLayer("ghost");
    soccerBallLayer = engine::LayerMask::NameToLayer("soccerball");
    ballColliderLayer = engine::LayerMask::NameToLayer("BallCollider");
    if (ghostLayer >= 0) {
        // Ghost copies pass through each other, the solid ball, cars and the default layer 0, so a
        // remote copy cannot push anything there. Layers the project does not define are negative
        // and skipped.
        for (int layer : {ghostLayer, soccerBallLayer, carBodyLayer, ballColliderLayer, 0}) {
            if (layer >= 0) engine::Physics::IgnoreLayerCollision(ghostLayer, layer, true);
        }
    }
}

void NetworkBall::OnStart() {
    session = GameSession::Instance;
    BindOwner();
}

void NetworkBall::BindOwner() {
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!view) return;
    // Example: view id 3004 gives owner 3, while ids below 1000 name no actor and leave the owner
    // at 0. This runs every frame and on every stream call, so an id assigned after OnStart is
    // still picked up.
    if (view->view.ownerActor == 0 && view->view.viewId >= 1000) view->view.ownerActor = view->view.viewId / 1000;
    photonOwner = view->view.ownerActor;
}

void NetworkBall::OnNetworkCreated() {
    // Only other players' copies become ghosts; the own ball keeps its layer, shadow and wind.
    if (IsOwned()) return;
    if (ghostLayer >= 0) gameObject()->SetLayer(ghostLayer);
    if (shadow) shadow->SetActive(false);
    if (Wind) Wind->SetActive(false);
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

// ---- the shared record

NetworkBall* NetworkBall::Get(std::int32_t playerActor) {
    GameSession* s = GameSession::Instance.get();
    if (!s) return nullptr;
    for (const auto& ball : s->allBalls) {
        if (!ball) continue;
        const auto* view = ball->gameObject()->GetComponent<platform::NetworkView>();
        if (view && view->view.ownerActor == playerActor) return ball.get();
    }
    return nullptr;
}

void NetworkBall::Reset() {
    myLastHitBallTime = 0;
    myLastHitter = -1;
    // With the known time back at 0, the next hit with a non-zero time wins whatever the clock
    // reads.
    lastHitBallTime = 0;
    lastBallHitted = nullptr;
}

void NetworkBall::ClearHits() {
    ++hitsCleared;
    // Only the leader is dropped. The hit times stay, so a state repeating an already known hit
    // cannot bring it back.
    lastBallHitted = nullptr;
}

void NetworkBall::switchToBall(NetworkBall* ball, bool showSpeed) {
    // Stamped even if the claim is refused below, and sent with the next written state.
    myLastHitBallTime = NetworkMs();
    GameSession* s = GameSession::Instance.get();
    // Online the claim must be strictly later, so of two hits in the same millisecond the one
    // recorded first keeps the lead. Offline every claim succeeds, as the clock may read 0 there.
    if (s && s->isOnline() && !IsLaterHit(myLastHitBallTime, lastHitBallTime)) return;
    lastBallHitted = ball;
    lastHitBallTime = myLastHitBallTime;
    // A speed display already running is not extended by further hits.
    if (showSpeed && s && s->myBall && s->myBall->showSpeedFor <= 0.0f) s->myBall->showSpeedFor = kShowSpeedFor;
}

// ---- the state stream

void NetworkBall::SerializeState(platform::RoomStream& stream) {
    BindOwner();
    GameSession* s = Session();
    if (stream.IsWriting()) {
        const Vector3 p = transform()->position();
        const Vector3 v = rigidbody ? rigidbody->velocity() : Vector3::zero();
        // Receive reads these six values in the same order and with the same types; a change here
        // needs the same change there.
        stream.SendNext(s ? s->currentTime : 0.0f);
        stream.SendNext(platform::RoomVector{p.x, p.y, p.z});
        stream.SendNext(platform::RoomVector{v.x, v.y, v.z});
        stream.SendNext(myLastHitBallTime);
        stream.SendNext(myLastHitter);
        stream.SendNext(NetworkMs());
        Delay = 0;
        lastPhotonUpdateTime = s ? s->currentTime : 0.0f;
        return;
    }
    Receive(stream);
}

void NetworkBall::Receive(platform::RoomStream& stream) {
    const auto time = stream.ReceiveNext<float>();
    const auto pos = stream.ReceiveNext<platform::RoomVector>();
    const auto vel = stream.ReceiveNext<platform::RoomVector>();
    const auto hitTime = stream.ReceiveNext<std::int32_t>();
    const auto hitter = stream.ReceiveNext<std::int32_t>();
    const auto sent = stream.ReceiveNext<std::int32_t>();
    // One missing or mistyped value drops the whole state before any of it is applied.
    if (!time || !pos || !vel || !hitTime || !hitter || !sent) {
        Debug::LogWarning("NetworkBall : malformed state from " + std::to_string(stream.Sender()));
        return;
    }
    GameSession* s = Session();
    const std::int32_t now = NetworkMs();
    CurrentServerTime = *time;
    // A stamp ahead of our clock counts as now: a forged one cannot hold authority for long.
    std::int32_t hit = *hitTime;
    if (IsLaterHit(hit, now)) hit = now;
    // A sender repeats its last hit in its following states. A time already recorded is not later,
    // so such a repeat does not report the hit again.
    if (IsLaterHit(hit, lastHitBallTime)) {
        lastBallHitted = this;
        lastHitBallTime = hit;
        lastHitter = *hitter;
        if (s) s->BallHit(lastHitter, Vector3(vel->x, vel->y, vel->z));
    }
    // Time of arrival on the local session clock; OnFrame measures the leader's silence from it.
    if (s) lastPhotonUpdateTime = s->currentTime;
    const Vector3 p(pos->x, pos->y, pos->z);
    const Vector3 v(vel->x, vel->y, vel->z);
    // A NaN or infinite value would spread through the body's physics, so such a state moves
    // nothing.
    if (Finite(p) && Finite(v)) {
        const float radius = 0.15f * transform()->localScale().z;
        int layers = mask;
        for (int layer : {carBodyLayer, goalLayer}) if (layer >= 0) layers |= 1 << layer;
        // The state is applied only where a small sphere touches no wall, ground, car or goal,
        // triggers included; otherwise the copy carries on with its own motion. With a z scale of
        // 2 the radius is 0.3.
        if (!engine::Physics::CheckSphere(p, radius, layers, engine::QueryTriggerInteraction::Collide)) {
            if (rigidbody) {
                rigidbody->SetPosition(p);
                rigidbody->SetVelocity(v);
            }
            transform()->SetPosition(p);
        }
    } else {
        Debug::LogWarning("NetworkBall : state not finite, ignored");
    }
    // Age of the state in milliseconds, wrap included: sent at 1000 and read at 1250 gives 250.
    Delay = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(*sent));
    platform::RoomClient* client = InRoomClient();
    const auto* view = gameObject()->GetComponent<platform::NetworkView>();
    // Only the ball owned by the room's master can raise the delay message. The time of the last
    // message is static, so it limits the message across all balls.
    if (client && view && view->view.ownerActor == client->MasterActor()) {
        masterBall = this;
        const float clock = s ? s->currentTime : 0.0f;
        if (Delay >= kHighDelayMs && clock - lastConnectionLostMessageTime >= kHighDelayEvery) {
            GuiManager::ShowHighDelay();
            lastConnectionLostMessageTime = clock;
        }
    }
}

// ---- frames and steps

void NetworkBall::OnFrame() {
    BindOwner();
    GameSession* s = Session();
    const float dt = engine::Time::deltaTime();
    const bool mine = IsSessionBall();
    // SaveTest takes this as the velocity the ball came in with, since by then the contact has
    // already changed the body's own.
    if (mine && rigidbody) lastVel = rigidbody->velocity();
    platform::RoomClient* client = InRoomClient();
    const float clock = s ? s->currentTime : 0.0f;
    // The master's own ball takes over when nobody leads or the leader has been silent for more
    // than a second. Example: at clock 12.0 a last update at 10.9 triggers the claim, one at 11.2
    // does not.
    if (client && client->IsMasterClient() && IsOwned() &&
        (!lastBallHitted || lastBallHitted->lastPhotonUpdateTime < clock - kMasterClaimSilence)) {
        switchToBall(this, false);
        // Whoever leads now gets a fresh time. Without it the master would claim again on the next
        // frame, even if the claim above had been refused.
        if (lastBallHitted) lastBallHitted->lastPhotonUpdateTime = clock;
        else Debug::LogError("lastBallHitted is null");
    }
    // Runs the owner's clock on between states; each received state sets it anew.
    CurrentServerTime += dt;
    if (!mine || !rigidbody) return;
    rigidbody->SetDrag(PhysicsDrag);
    NetworkBall* leader = lastBallHitted.get();
    // With no leader, or when leading itself, the ball is left to the physics alone.
    if (!leader || leader == this) return;
    Follow(leader, dt);
}

void NetworkBall::Follow(NetworkBall* leader, float dt) {
    prdSrvPos = leader->transform()->position();
    const Vector3 own = rigidbody->position();
    const Vector3 leaderVel = leader->rigidbody ? leader->rigidbody->velocity() : Vector3::zero();
    // The gap to the leader is used as an extra velocity, so the ball catches up smoothly and ends
    // up matching the leader's speed. Example: a leader 2 units ahead along x and moving at 3
    // gives the ball a velocity of 5.
    const Vector3 correction = (prdSrvPos - own) + leaderVel;
    if (Vector3::Distance(transform()->position(), prdSrvPos) > kFollowSnapDistance) {
        engine::RaycastHit hit;
        // Far behind, the path is tested first. With a wall or ground in the way the ball keeps
        // its present motion for this frame instead of being carried through.
        if (engine::Physics::Raycast(transform()->position(), correction, hit, correction.magnitude(), mask,
                                     engine::QueryTriggerInteraction::Ignore)) {
            wallCollisionPoint = hit.point;
            return;
        }
        wallCollisionPoint = Vector3::zero();
        // Covers a share of 2 * dt per frame: at dt = 0.02 that is 4 percent of the way.
        const Vector3 moved = Slerp(transform()->position(), prdSrvPos, 2.0f * dt);
        rigidbody->SetPosition(moved);
        transform()->SetPosition(moved);
        rigidbody->SetVelocity(leaderVel);
        return;
    }
    rigidbody->SetVelocity(correction);
}

void NetworkBall::OnPhysicsStep() {
    if (!rigidbody) return;
    int speed = 0;
    if (showSpeedFor > 0.0f) {
        showSpeedFor -= engine::Time::fixedDeltaTime();
        speed = static_cast<int>(rigidbody->velocity().magnitude());
        // Zero makes ShowSide write its text again, which it otherwise does only on a change of
        // side, and so replaces the speed.
        if (showSpeedFor < 0.0f) lastSide = 0.0f;
    }
    // During a full replay neither the labels nor the stored velocity are updated.
    if (GameManager::IsFullReplay) return;
    ShowLabel(speed);
    LastUpdateVelocity = rigidbody->velocity();
}

// ---- contacts

bool NetworkBall::IsProperHit(Vector3 v, Vector3 u) {
    const float lv = v.magnitude();
    const float lu = u.magnitude();
    if (lv < 0.1f || lu < 0.1f) return true;
    const float cosine = Vector3::Dot(v, u) / (lv * lu);
    // A contact counts if it turned the ball by more than about 11 degrees or changed its velocity
    // by more than 5. Example: from (8,0,0) to (10,0,0) fails, to (14,0,0) passes. fabs treats a
    // reversal like a straight line, so a weak bounce back needs the second test.
    return std::fabs(cosine) < 0.98f || (v - u).magnitude() > 5.0f;
}

void NetworkBall::OnHit(const engine::Collision& collision) {
    if (!collision.collider || !rigidbody) return;
    engine::GameObject* root = collision.collider->transform()->root()->gameObject();
    // The layer of the root object decides, not that of the collider that was touched.
    if (carBodyLayer < 0 || root->layer() != carBodyLayer) return;
    const Vector3 v = rigidbody->velocity();
    if (!IsProperHit(v, LastUpdateVelocity)) {
        if (DoDebug) Debug::Log("============== No Not Proper Hit ==========================");
        return;
    }
    if (DoDebug) Debug::Log("============== Proper Hit ==========================");
    NetworkRigidbody* car = CarOf(collision);
    if (!car) return;
    GameSession* s = Session();
    engine::Rigidbody* carBody = car->rigidbody();
    const Vector3 carVel = carBody ? carBody->velocity() : Vector3::zero();
    // The claim's relative velocity is the car's minus the ball's: what the engine hands the
    // ball's side (the other body's velocity minus this one's, before the solve).
    const bool drivesIn = Vector3::Dot(carVel, collision.relativeVelocity) > 0.0f;
    const bool online = s && s->isOnline();
    // On the own ball any car's contact is recorded and reported, but only the local player's car
    // can take the lead. drivesIn is false for a standing car, whose zero velocity gives a dot of
    // 0, so a ball rolling into it claims nothing.
    if (IsOwned()) {
        const bool local = s && s->rInput && s->rInput->currentCarObject.get() == root;
        if (local && drivesIn) switchToBall(this, true);
        if (local) SaveTest();
        myLastHitter = car->sessionId;
        if (s) s->BallHit(car->sessionId, v);
    } else if (!online) {
        // In an offline session any car driving in takes the lead, while only one marked
        // teleported is reported as hitter.
        if (drivesIn) switchToBall(this, true);
        if (car->teleported) {
            myLastHitter = car->sessionId;
            if (s) s->BallHit(car->sessionId, v);
        }
    }
}

void NetworkBall::SaveTest() {
    GameSession* s = Session();
    const Vector3 in = lastVel;
    const Vector3 out = rigidbody->velocity();
    // Slow balls are no saves, and the limit also keeps both rays from having a zero direction.
    if (in.magnitude() < kSaveMinSpeed || out.magnitude() < kSaveMinSpeed) return;
    const int goalMask = goalLayer >= 0 ? 1 << goalLayer : 0;
    const Vector3 from = transform()->position();
    engine::RaycastHit inHit;
    const bool inGoal = engine::Physics::Raycast(from, in, inHit, kSaveRay, goalMask, engine::QueryTriggerInteraction::Collide);
    const bool outGoal = engine::Physics::Raycast(from, out, kSaveRay, goalMask, engine::QueryTriggerInteraction::Collide);
    // A save needs the old course to meet a goal within 50 units and the new one to miss them all.
    if (!inGoal || outGoal || !inHit.collider) return;
    const auto& me = s ? s->player : nullptr;
    // Any team but Red, and a missing player too, is treated as defending the blue goal.
    FootballGoal* own = (me && me->team == FootballTeam::Red) ? FootballGoal::RedGoal.get() : FootballGoal::BlueGoal.get();
    if (!own || inHit.collider->GetComponentInParent<FootballGoal>() != own) return;
    if (s->shouldAddToLeaderboard()) {
        const bool grounded = s->carControl ? s->carControl->grounded : true;
        GameData::SaveGoal(from, in.normalized(), static_cast<int>(own->Team), grounded);
    }
    GuiManager::ShowInGameAchievement("SaveGoal");
    if (me) ++me->SaveGoalCount;
}

// ---- looks

void NetworkBall::SetVisible(bool show) {
    visible = show;
    try {
        for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(show);
        // Hiding also moves the ball and its labels to the ghost layer, so it stops colliding as
        // well as being drawn.
        const int layer = show ? soccerBallLayer : ghostLayer;
        if (layer >= 0) {
            gameObject()->SetLayer(layer);
            if (teamName1) teamName1->gameObject()->SetLayer(layer);
            if (teamName2) teamName2->gameObject()->SetLayer(layer);
        }
        // Wind is only switched off here; showing the ball again leaves it as it is.
        if (!show) {
            if (shadow) shadow->SetActive(false);
            if (Wind) Wind->SetActive(false);
        }
        if (teamName1) teamName1->gameObject()->SetActive(show);
        if (teamName2) teamName2->gameObject()->SetActive(show);
        if (glow) glow->gameObject()->SetActive(show);
        if (shadow) shadow->SetActive(show);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void NetworkBall::Freez(bool frozen) {
    if (!rigidbody) return;
    rigidbody->SetConstraints(frozen ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
}

void NetworkBall::Pause() {
    if (!rigidbody) return;
    // Saved before freezing. A second Pause without Resume would overwrite these with the
    // velocities of the frozen body.
    pauseVel = rigidbody->velocity();
    pauseAngularVel = rigidbody->angularVelocity();
    Freez(true);
}

void NetworkBall::Resume() {
    if (!rigidbody) return;
    // The body is released first, so that the saved velocities are set on one free to move.
    Freez(false);
    rigidbody->SetVelocity(pauseVel);
    rigidbody->SetAngularVelocity(pauseAngularVel);
}

void NetworkBall::ShowLabel(int speed) {
    shownSpeed = speed;
    if (showSpeedFor > 0.0f) ShowSpeed(speed);
    else ShowSide();
}

void NetworkBall::ShowSpeed(int speed) {
    // The labels are written only when the whole number changes.
    if (speed == lastVel_int) return;
    lastVel_int = speed;
    const std::string text = std::to_string(speed);
    if (teamName1) teamName1->SetText(text);
    if (teamName2) teamName2->SetText(text);
}

void NetworkBall::ShowSide() {
    GameSession* s = Session();
    if (!s || !s->CenterSpawn) return;
    engine::Transform* centre = s->CenterSpawn->transform();
    // Signed distance from the centre along its forward axis. With the centre at the origin facing
    // +z, a ball at z = 3 gives 3, and teamName1 shows the sad face and teamName2 the happy one;
    // at z = -2 they swap.
    const float side = Vector3::Dot(transform()->position() - centre->position(), centre->forward());
    const bool positive = side >= 0.0f;
    if (lastSide != 0.0f && positive == (lastSide >= 0.0f)) return;
    if (teamName1) teamName1->SetText(side > 0.0f ? ":(" : ":)");
    if (teamName2) teamName2->SetText(side > 0.0f ? ":)" : ":(");
    lastSide = side;
    // No speed is negative, so the next ShowSpeed is sure to write its text over the face.
    lastVel_int = -1;
}

void NetworkBall::ChangeWindColor(engine::Color color) {
    if (!Wind) return;
    TintTrails(Wind->transform(), color);
}

void NetworkBall::SetTeamColours(engine::Color glowColor, engine::Color teamColor) {
    neutralColours = false;
    if (glow) glow->material()->SetColor(glowColor);
    if (teamName1) teamName1->SetColor(teamColor);
    if (teamName2) teamName2->SetColor(teamColor);
    ChangeWindColor(teamColor);
}

void NetworkBall::backToNormal() {
    // Dropping the pending call restarts the three seconds; otherwise an earlier hit's timer would
    // end the newer colours too soon.
    CancelInvoke("_backToNormal");
    Invoke("_backToNormal", kBackToNormalAfter);
}

void NetworkBall::_backToNormal() {
    SetTeamColours(glowColorGreen, teamColorGreen);
    // Must follow SetTeamColours, which clears the flag.
    neutralColours = true;
}
