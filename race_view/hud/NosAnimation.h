#pragma once
// The nitro glow of a car: the opening clip "Rocket" ramps the glow material's "_Multiplier"
// from 0 to 2 over a second, the closing clip "Rocketclose" back to 0.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
class Renderer;
} // namespace engine

class NosAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> nos;
    float glowMax = 2.0f;   // not used
    engine::Ref<engine::Renderer> glow_renderer;
    float min = 0.0f;
    float max = 0.0f;
    float t = 0.0f;
    bool open = false;   // the last play was the opening one
    int plays = 0;       // plays made so far

    engine::GameObject* glow() const { return _glow.get(); }
    // Also takes the glow object's renderer.
    void SetGlow(engine::GameObject* object);

    void PlayNosAnimationOpen();
    void PlayNosAnimationClose();
    // The glow's multiplier for the current ramp.
    float Multiplier() const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::GameObject> _glow;
};
