#pragma once
// Pulls a camera in front of the nearest obstacle between its look point and itself.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CameraObstruct : public engine::Behaviour {
public:
    static engine::Ref<CameraObstruct> Instance;
    static engine::Vector3 targetPosition;

    float radius = 0.2f;

    // The local offset (0, 0, z) that clears obstacles of obsLayer between targetPos and camPos;
    // also moves the instance there.
    static engine::Vector3 AvoidObst(engine::Vector3 camPos, engine::Vector3 targetPos, int obsLayer);
    // OR of 1 shifted by each named layer's number modulo 32 (an unknown name gives bit 31).
    static int LayerBits(const std::vector<std::string>& names);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
