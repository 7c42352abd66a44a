/*
 * Start builds one random curve, DoShake rewinds the clock and sets the strength, and each frame
 * places the object on the curve relative to its starting position.
 */
#include "world/Shake.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vector3;

void Shake::OnStart() {
    shakeSpline = CatmullRomSplines();
    Vector3 sum;
    for (int i = 0; i < 20; ++i) {
        const float x = engine::Random::Range(-1.0f, 1.0f);
        const float y = engine::Random::Range(-1.0f, 1.0f);
        const float z = engine::Random::Range(-1.0f, 1.0f);
        const Vector3 p(x, y, z);
        sum = sum + p;
        shakeSpline.AddPoint(p);
    }
    // The last point cancels the sum of the other twenty, so the points average zero and the shake
    // is not biased to one side.
    shakeSpline.AddPoint(sum * -1.0f);
    orginalPosition = transform()->localPosition();
}

void Shake::DoShake(float amount) {
    elapsedShakeTime = 0.0f;
    shakeAmount = Vector3(amount, amount, amount);
}

void Shake::OnFrame() {
    // The floor keeps the division below away from zero.
    shakeTime = std::max(shakeTime, 0.1f);
    elapsedShakeTime += engine::Time::deltaTime();
    if (elapsedShakeTime > shakeTime || shakeSpline.GetNumPoints() == 0) {
        transform()->SetLocalPosition(orginalPosition);
        return;
    }
    Vector3 p;
    shakeSpline.GetInterpolatedPoint(elapsedShakeTime / shakeTime, p);
    shakeVec = Vector3(p.x * shakeAmount.x, p.y * shakeAmount.y, p.z * shakeAmount.z);
    transform()->SetLocalPosition(orginalPosition + shakeVec);
}
