/*
 * Shows a short effect where the ball hits a wall, and logs a car that enters a team's entrance.
 * Ball contacts lead to ShowEffect, which takes a hidden copy from a list shared by all walls or
 * instantiates a new one; a delayed HideEffect puts it back. Taking a copy removes it from the
 * list, so two walls do not get the same one.
 */
#include "session/arena/ArenaMarkers.h"

#include <cstddef>
#include <vector>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "multiplayer/NetworkRigidbody.h"

namespace {

// Hidden copies of wall effects, ready for the next hit; gone with their scene.
struct HitWallCopy {
    engine::Ref<engine::GameObject> copy;
    engine::Ref<engine::GameObject> of;
};

std::vector<HitWallCopy>& HitWallCopies() {
    static std::vector<HitWallCopy> copies;
    return copies;
}

engine::GameObject* TakeHitWallCopy(const engine::GameObject* effect) {
    auto& copies = HitWallCopies();
    // Runs backwards so that erasing entry i leaves the indexes still to visit valid. Dead copies
    // met on the way are dropped; a live match leaves the list because the caller now holds it.
    for (std::size_t i = copies.size(); i-- > 0;) {
        engine::GameObject* copy = copies[i].copy.get();
        if (copy && copies[i].of.get() != effect) continue;
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
        if (copy) return copy;
    }
    return nullptr;
}

bool KeepHitWallCopy(engine::GameObject* effect, engine::GameObject* copy) {
    constexpr std::size_t kKept = 8;
    auto& copies = HitWallCopies();
    if (copies.capacity() < kKept) copies.reserve(kKept);
    std::erase_if(copies, [](const HitWallCopy& kept) { return !kept.copy; });   // gone with their scene
    // False leaves the copy with the caller, which destroys it: there is no template to match it
    // by, eight are already kept, or the copy is no longer live.
    if (!effect || copies.size() >= kKept || !copy->IsLive()) return false;
    copies.push_back({engine::Ref<engine::GameObject>(copy), engine::Ref<engine::GameObject>(effect)});
    return true;
}

bool HasHitWallCopy(const engine::GameObject* effect) {
    for (const HitWallCopy& kept : HitWallCopies())
        if (kept.copy && kept.of.get() == effect) return true;
    return false;
}

} // namespace

HitWallEffect::HitWallEffect() { RegisterMessage("HideEffect", &HitWallEffect::HideEffect); }

void HitWallEffect::OnStart() {
    ghostLayer = engine::LayerMask::NameToLayer("ghost");
    soccerBallLayer = engine::LayerMask::NameToLayer("soccerball");
    // One hidden copy ready before the first hit of any wall.
    engine::GameObject* effect = Effect.get();
    if (!effect || HasHitWallCopy(effect)) return;
    engine::GameObject* copy = engine::Instantiate(effect, transform()->position(), transform()->rotation());
    if (!copy) return;
    copy->SetActive(false);
    if (!KeepHitWallCopy(effect, copy)) engine::Destroy(copy);
}

void HitWallEffect::OnDestroyed() {
    // The shown copy is a separate object; with its pending hide cancelled it would stay on, so it
    // is hidden here.
    CancelInvoke();
    HideEffect();
}

void HitWallEffect::OnHit(const engine::Collision& collision) {
    // soccerBallLayer is -1 until OnStart has run, so earlier hits are ignored.
    if (!collision.gameObject || soccerBallLayer < 0 || collision.gameObject->layer() != soccerBallLayer) return;
    // One effect at a time per wall: under a resting ball, OnHitStay shows the next only after
    // HideEffect has cleared effectObj.
    if (effectObj || collision.contacts.empty()) return;
    ShowEffect(collision.contacts[0].point, collision.contacts[0].normal);
}

void HitWallEffect::OnHitStay(const engine::Collision& collision) { OnHit(collision); }

void HitWallEffect::ShowEffect(engine::Vector3 position, engine::Vector3 normal) {
    if (!Effect) {
        Debug::LogWarning("HitWallEffect: Effect is null");
        return;
    }
    const engine::Quaternion up = engine::Quaternion::FromToRotation(engine::Vector3::up(), normal);
    // The pending hide belongs to the previous effect and would cut the new one short. HideEffect
    // then returns the old copy, which the take below may pick up again.
    CancelInvoke("HideEffect");
    HideEffect();
    engine::GameObject* copy = TakeHitWallCopy(Effect.get());
    if (copy) {
        copy->transform()->SetPositionAndRotation(position, up);
        copy->SetActive(true);
    } else {
        copy = engine::Instantiate(Effect.get(), position, up);
    }
    effectObj = copy;
    // Remembered because Effect may change meanwhile; the copy must go back under the template it
    // was made from.
    shownOf_ = Effect;
    // Gone within the frame for a period of 0 or less.
    Invoke("HideEffect", Period > 0.0f ? Period : 0.0f);
}

void HitWallEffect::HideEffect() {
    engine::GameObject* copy = effectObj.get();
    // Cleared first, so a second call finds nothing to hide.
    effectObj = {};
    if (!copy) return;
    copy->SetActive(false);
    if (!KeepHitWallCopy(shownOf_.get(), copy)) engine::Destroy(copy);
}

void FootballEntrance::OnZoneEnter(engine::Collider* other) {
    if (!other) return;
    // The car body is looked for exactly two levels above the collider; at any other depth nothing
    // is logged.
    engine::Transform* parent = other->transform()->parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand && grand->gameObject()->GetComponent<NetworkRigidbody>()) Debug::Log("Car touched " + FootballTeamName(Team));
}
