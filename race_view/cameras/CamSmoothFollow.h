#pragma once
// Drift and front cameras: a smooth follow behind the target, on unscaled time.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Rigidbody; }

class CamSmoothFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float targetHeightRatio = 0.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    bool followVelocity = true;
    float velocityDamping = 5.0f;
    engine::Vector3 lastPos = engine::Vector3::zero();
    engine::Vector3 currentVelocity = engine::Vector3::zero();
    float wantedRotationAngle = 0.0f;
    bool reset = true;
    std::vector<std::string> obsLayers{"ground", "wall"};
    int obsLayersInt = 0;

    engine::Rigidbody* rigidbody();
    void CustomLateUpdate();
    void SetCameraHeight();
    void SetCameraDistance();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Vector3 LookPoint() const;
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool rigidbodyLooked_ = false;
};

// The signed shortest turn from angle c to angle w, in degrees (-180..180].
float ShortestTurn(float c, float w);
