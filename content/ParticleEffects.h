#pragma once
// Particle content: the pictures "Effects/SoftDot" (a procedural soft dot) and
// "Effects/FlameSheet" (a 4 x 2 frame sheet), the materials "Effects/ParticleAdditive",
// "Effects/ParticleAlphaBlended" (soft dots) and "Effects/FlameAdditive", the template "Effects/NosGround" (flames and smoke at a
// car's NOS exhaust on the ground) and the scene "ParticleTest" (a camera, a ground box and
// one emitter per draw mode, for render checks and the benchmark).
namespace engine { class GameObject; }

namespace content {

// The NOS ground effect's object tree, made in the scene being built.
engine::GameObject* BuildNosGround();
// A rear projector on the car, aimed backwards and 30 degrees down, carrying a copy of
// the NOS ground effect.
void AddNosGroundProjector(engine::GameObject* car);
void RegisterParticleEffects();

} // namespace content
