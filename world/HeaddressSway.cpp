/*
 * Swings the local z angle as a sine around its starting value: with the defaults, 0.55 s into the
 * 2.2 s period it stands 4 degrees above rest.
 */
#include "world/HeaddressSway.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

void HeaddressSway::OnStart() { rest_ = transform()->localEulerAngles().z; }

void HeaddressSway::OnFrame() {
    if (period <= 0.0f) return;
    time_ = std::fmod(time_ + engine::Time::deltaTime(), period);
    engine::Vector3 angles = transform()->localEulerAngles();
    angles.z = rest_ + degrees * std::sin(time_ / period * 6.2831853f);
    transform()->SetLocalEulerAngles(angles);
}
