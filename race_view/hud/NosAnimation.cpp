/*
 * Plays the two nitro clips and drives the glow from a linear ramp held in min, max and t. The
 * play methods set the ramp's ends and restart t, while OnFrame writes the value and then advances
 * the time, so without a glow object the ramp stands still.
 */
#include "race_view/hud/NosAnimation.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void NosAnimation::SetGlow(engine::GameObject* object) {
    _glow = object;
    glow_renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
}

void NosAnimation::OnStart() { SetGlow(_glow.get()); }

void NosAnimation::PlayNosAnimationOpen() {
    if (!nos) return;
    // A clip already running is not started again, but the ramp below still restarts from 0.
    if (!nos->IsPlaying("Rocket")) nos->Play("Rocket");
    open = true;
    ++plays;
    t = 0.0f;
    min = 0.0f;
    max = 2.0f;
}

void NosAnimation::PlayNosAnimationClose() {
    if (!nos) return;
    nos->Play("Rocketclose");
    open = false;
    ++plays;
    t = 0.0f;
    min = 2.0f;
    max = 0.0f;
}

// t keeps growing after the ramp ends, so the clamp holds the final value. Half a second into
// closing: 2 + (0 - 2) * 0.5 = 1.
float NosAnimation::Multiplier() const { return min + (max - min) * std::clamp(t, 0.0f, 1.0f); }

void NosAnimation::OnFrame() {
    if (!_glow) return;
    if (glow_renderer) {
        // The property's name made once, not per frame.
        static const std::string kMultiplier = "_Multiplier";
        if (auto material = glow_renderer->material()) material->SetFloat(kMultiplier, Multiplier());
    }
    t += engine::Time::deltaTime();
}

void NosAnimation::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nos);
    map.Remap(glow_renderer);
    map.Remap(_glow);
}
