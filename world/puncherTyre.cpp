#include "world/puncherTyre.h"

#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "world/particles/ParticleEmitter.h"
#include "world/puncherTyrePose.h"
#include "world/sparkMesh.h"

engine::Animation* puncherTyre::animation() {
    if (!_animation) _animation = GetComponent<engine::Animation>();
    return _animation.get();
}

void puncherTyre::OnFrame() {
    engine::Animation* anim = animation();
    if (anim && anim->clip) {
        const std::string& name = anim->clip->name();
        // The clip's own state, playing, is the usual answer to IsPlaying; Play keeps it in place.
        engine::AnimationState* state = anim->GetState(name);
        if (!(state && state->enabled) && !anim->IsPlaying(name)) anim->Play(name);
        if (state) {
            state->SetNormalizedTime(heat.heatValue / 255.0f);
            state->speed = 0.0f;
        }
    }
    engine::Transform* w = wheel.get();
    engine::Transform* t = tyre.get();
    if (!w || !t) return;
    // The model under a child of the wheel (as built): the wheel's chain is read once.
    PoseChain chain;
    if (t->parent() && t->parent()->parent() == w && chain.Collect(t->parent())) {
        const engine::Quaternion wheelRotation = chain.Rotation(1);
        // The holder between wheel and model normally sits at the wheel's origin, unturned.
        const bool identity = chain.IsIdentity(0);
        engine::Vector3 local = chain.InverseTransformPoint(1, chain.Position(1));
        if (!(identity && PoseChain::PassesIdentity(local))) local = chain.InverseLevel(0, local);
        t->SetLocalPosition(local);
        const bool bare = identity && PoseChain::PassesIdentity(wheelRotation);
        const engine::Quaternion holder = bare ? wheelRotation : wheelRotation * t->parent()->localRotation();
        t->SetLocalRotation(PoseChain::Inverse(holder) * wheelRotation);
        return;
    }
    t->SetPosition(w->position());
    t->SetRotation(w->rotation());
}

void puncherTyre::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(wheel);
    map.Remap(tyre);
    map.Remap(heatVisual);
    map.Remap(alloy);
    map.Remap(sparks);
    map.Remap(sparksParticles);
}
