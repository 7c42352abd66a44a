/*
 * Launches the session's ball from cannons. FireGuns shows the camera object and starts a routine
 * that picks one cannon, lights its trigger's icon and calls Fire after a delay, while FireGun
 * fires a given cannon at once. Fire moves the ball to the cannon, clears its motion and pushes it
 * along the aim direction. BallTest is separate and throws the same ball over and over.
 */
#include "session/arena/BFGManager.h"

#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

engine::Ref<BFGManager> BFGManager::Instance;

namespace {
constexpr float kGlowFor = 2.0f;
} // namespace

// ---- trigger

BFGTrigger::BFGTrigger() { RegisterMessage("UnGlow", &BFGTrigger::UnGlow); }

void BFGTrigger::Glow() {
    QVStandardExt::UTILES::enableChildrenByName(transform(), true, "icon");
    Invoke("UnGlow", kGlowFor);
}

void BFGTrigger::UnGlow() { QVStandardExt::UTILES::enableChildrenByName(transform(), false, "icon"); }

// ---- cannon

void BFG::OnStart() { session = GameSession::Instance; }

void BFG::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(direction);
    map.Remap(trigger);
}

void BFG::Fire() {
    // The static instance covers a call before OnStart and a stored session that has gone.
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    NetworkBall* ball = s ? s->myBall.get() : nullptr;
    if (!ball) {
        Debug::LogError("ball is null");
        return;
    }
    const engine::Vector3 at = transform()->position();
    ball->SetVisible(true);
    ball->Freez(false);
    ball->transform()->SetPosition(at);
    if (engine::Rigidbody* body = ball->rigidbody.get()) {
        body->SetPosition(at);
        // Speed and spin are zeroed so that the shot depends on direction and firePower, not on
        // how the ball was moving.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        const engine::Vector3 forward = direction ? direction->forward() : transform()->forward();
        body->AddForce(forward * firePower, engine::ForceMode::Force);
    }
    ball->_backToNormal();
    // The balls in allBalls are brought to the cannon too, transform and body both, but get no
    // push here.
    for (const auto& other : s->allBalls) {
        if (!other) continue;
        other->transform()->SetPosition(at);
        if (other->rigidbody) other->rigidbody->SetPosition(at);
    }
}

// ---- manager

void BFGManager::OnStart() { session = GameSession::Instance; }

void BFGManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(camObject);
    for (auto& gun : guns) map.Remap(gun);
}

void BFGManager::ShowGUI() {
    if (camObject) camObject->SetActive(true);
}

void BFGManager::HideGUI() {
    if (camObject) camObject->SetActive(false);
}

void BFGManager::FireGuns() {
    ShowGUI();
    // With no guns the camera object still comes on, but nothing is fired.
    if (!guns.empty()) StartRoutine(FireRoutine());
}

void BFGManager::FireGun(int id) {
    if (id < 0 || id >= static_cast<int>(guns.size())) return;
    if (guns[static_cast<std::size_t>(id)]) guns[static_cast<std::size_t>(id)]->Fire();
}

// With ballShootAfter at 1, the glow starts 1 s after FireGuns, the shot follows at 2 s and the
// icon goes off at 3 s.
engine::Routine BFGManager::FireRoutine() {
    co_await engine::WaitForSeconds(1.0f);
    // Checked again because the list may have been emptied during the wait.
    if (guns.empty()) co_return;
    const int pick = engine::Random::Range(0, static_cast<int>(guns.size()));
    // Held as a Ref because the cannon may be destroyed during the next wait; the check before
    // Fire then skips the shot.
    engine::Ref<BFG> gun = guns[static_cast<std::size_t>(pick)];
    if (gun && gun->trigger) gun->trigger->Glow();
    co_await engine::WaitForSeconds(ballShootAfter);
    if (gun) gun->Fire();
}

// ---- developer throw loop

void BallTest::OnStart() { StartRoutine(Throw()); }

// Polls once a second until a session exists and has started, then throws from this object's
// position every RethrowTime seconds until the ball is gone. The ball is fetched once, so a later
// change of myBall is not followed.
engine::Routine BallTest::Throw() {
    while (!GameSession::Instance) co_await engine::WaitForSeconds(1.0f);
    while (GameSession::Instance && !GameSession::Instance->started) co_await engine::WaitForSeconds(1.0f);
    GameSession* s = GameSession::Instance.get();
    engine::Ref<NetworkBall> ball = s ? s->myBall : nullptr;
    if (!ball) co_return;
    while (ball) {
        ball->transform()->SetPosition(transform()->position());
        if (ball->rigidbody) {
            ball->rigidbody->SetPosition(transform()->position());
            ball->rigidbody->SetVelocity(engine::Vector3::zero());
            ball->rigidbody->AddForce(force, engine::ForceMode::Force);
        }
        co_await engine::WaitForSeconds(RethrowTime);
    }
}
