#pragma once
// What the free cameras of a race share (the director, the spectator and the watcher): moves
// that walls and ground stop or slide, the camera body pulled after its stick, the orbit of
// snapshot mode, and the freeze, play, step and speed of the game's clock.
#include <memory>
#include <optional>
#include <span>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class PhysicMaterial;
class Rigidbody;
class SphereCollider;
class Transform;
}

namespace drone {

constexpr float kTiny = 1e-10f;

// The part of move m from `from` that the mask's layers let through: m without a hit within
// |m| + radius; else m slid along the hit surface, or zero when the slid move hits as well.
engine::Vector3 SafeMove(engine::Vector3 from, engine::Vector3 m, float radius, int mask);
// Moves obj by its safe move (nothing for a move shorter than kTiny).
void MoveWithCollision(engine::Transform* obj, engine::Vector3 m, float radius, int mask);
// Seen from `from`, puts the body on this side of a wall, radius off it.
void KeepOnThisSide(engine::Vector3 from, engine::Transform* body, float radius, int mask);

// The camera body's physics: a weightless, damped, interpolated rigidbody with continuous
// collision, and a sphere of radius 1 of the given material.
engine::Rigidbody* AddBodyRigidbody(engine::GameObject* body);
engine::SphereCollider* AddBodySphere(engine::GameObject* body, std::shared_ptr<engine::PhysicMaterial> material);

// The camera body after its stick: while time stands, moved (with collision) and turned toward
// it; while it runs and the body is not linked, steered physically.
void PullBody(engine::Transform* body, engine::Transform* stick, engine::Rigidbody& rig, float dt, bool linked,
              float radius, int mask);
// The orbit of snapshot mode around centre: the point moved by the turning input, kept at
// distance from centre, the body pulled toward it (only while time runs).
void Orbit(engine::Transform* body, engine::Rigidbody& rig, engine::Vector3& point, engine::Vector2 turn,
           engine::Vector3 centre, float distance, float dt);

// ---- the game's clock (online play is never frozen)
void Freeze(bool online);
void Play(float speed);
// One short step at speed 1; the countdown freezes the game again.
void Step(float& pauseFor);
void CountDownStep(float& pauseFor, float dt, bool online);
// The speed after current in the cycle (wrapping); none for a value outside it.
std::optional<std::size_t> NextSpeed(std::span<const float> cycle, float current);

// ---- the buttons of the camera screens
void Show(engine::GameObject* go, bool on);
engine::GameObject* Child(engine::GameObject* go, const char* name);
// A toggle's look: its child "icon_d" when on, "icon" when off.
void ShowToggle(engine::GameObject* button, bool on);
engine::Transform* Descendant(engine::Transform* t, const char* name);

} // namespace drone
