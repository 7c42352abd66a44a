#pragma once
// On the chase camera's child camera: widens the view and blurs it radially while the nitro
// is on and narrows them again afterwards; also a short shake with controller rumble.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Animator; class Camera; class RadialBlur; }
class SoccerCamera;

class BoostCamera : public engine::Behaviour {
public:
    BoostCamera();
    BoostCamera(const BoostCamera&) = default;

    engine::Ref<SoccerCamera> cameraControl;
    engine::Ref<engine::Camera> _theCamera;
    float originalCamFieldValue = 50.0f;
    float finalCamFieldValue = 55.0f;
    float camSpeed = 1.0f;
    float MaxValue = 0.02f;
    bool shouldCamBoost = false;
    bool shouldCamShake = false;
    engine::Ref<engine::Animator> thisAnimator;
    engine::Ref<engine::RadialBlur> blur;
    float inCarFOV = 60.0f;
    int deviceQuality = 0;

    void _BoostCamera(bool ff);
    void _ShakeCam(bool ff);
    void StopShake();
    bool isDashCam() const;
    bool isFixedCam() const;

    // One frame of dt seconds (the engine's frame step runs it with the frame time).
    void Step(float dt);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void FindParts();
    void BoostStep(float dt, float& fov);
    bool NormalStep(float dt, float& fov);
    void AnimatorRule();
    bool blurAllowed() const { return deviceQuality > 50 && blur; }
};
