#pragma once
// Jiggles its object's local position along a random closed curve for shakeTime seconds
// after each DoShake; at rest it holds the object at the position it had at start.
#include "core/CatmullRomSplines.h"
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class Shake : public engine::Behaviour {
public:
    CatmullRomSplines shakeSpline;
    engine::Vector3 orginalPosition;
    engine::Vector3 shakeAmount;
    float shakeTime = 1.0f;
    float elapsedShakeTime = 2.0f;
    int shakeLoopType = 0;      // kept, not read
    int shakeSpace = 0;         // kept, not read
    engine::Vector3 shakeVec;

    void DoShake(float amount);

protected:
    void OnStart() override;
    void OnFrame() override;
};
