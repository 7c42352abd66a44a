#pragma once
// On the intro fade overlay: its animation's events switch the parent camera's lens flare.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Camera; class LensFlare; }

class CameraFadeAnimation : public engine::Behaviour {
public:
    CameraFadeAnimation();
    CameraFadeAnimation(const CameraFadeAnimation&) = default;

    engine::Ref<engine::LensFlare> flare;
    engine::Ref<engine::Camera> cam;

    void FadeInStart();
    void FadeOutStart();
    void Close() {}
    void Disable() {}

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
