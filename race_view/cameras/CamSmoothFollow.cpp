/*
 * Keeps the camera behind the target's direction of travel. CustomLateUpdate measures velocity
 * from the movement of LookPoint between calls, turns it into a wanted heading, and eases the
 * camera's heading and height towards their goals. lastPos, currentVelocity and
 * wantedRotationAngle carry over between calls, and reset makes the next call start them afresh.
 * With followVelocity off, the target's own heading is used instead.
 */
#include "race_view/cameras/CamSmoothFollow.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "race_view/cameras/CameraObstruct.h"

using engine::Mathf;
using engine::Vector3;

float ShortestTurn(float c, float w) {
    // fmod keeps the sign of its input, so a negative rest is lifted by a full turn first. From
    // 350 to 10 the rest is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
    float delta = std::fmod(w - c, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

void CamSmoothFollow::OnCreate() {
    SetCameraHeight();
    SetCameraDistance();
}

void CamSmoothFollow::OnStart() { obsLayersInt = CameraObstruct::LayerBits(obsLayers); }

engine::Rigidbody* CamSmoothFollow::rigidbody() {
    // The flag records that the search was made, so a camera without a body is not searched again
    // on later calls.
    if (!rigidbodyLooked_) {
        _rigidbody = GetComponent<engine::Rigidbody>();
        rigidbodyLooked_ = true;
    }
    return _rigidbody.get();
}

void CamSmoothFollow::SetCameraHeight() {
    // The preference from 0 to 1 maps to a height from 1 to 5; the default of 0.5 gives 3.
    height = 1.0f + 4.0f * Mathf::Clamp(engine::PlayerPrefs::GetFloat("CameraHeight", 0.5f), 0.0f, 1.0f);
}

void CamSmoothFollow::SetCameraDistance() {
    // Maps the preference to a distance from 7 to 10, with 8.5 for the default.
    distance = 7.0f + 3.0f * Mathf::Clamp(engine::PlayerPrefs::GetFloat("CameraDistance", 0.5f), 0.0f, 1.0f);
}

Vector3 CamSmoothFollow::LookPoint() const {
    engine::Transform* t = target->transform();
    Vector3 p = t->position();
    if (auto* body = target->GetComponent<engine::Rigidbody>()) {
        const Vector3 scale = t->localScale();
        const Vector3 com = body->centerOfMass();
        // TransformPoint applies the object's scale, so it is divided out beforehand. This needs a
        // scale with no zero component.
        p = t->TransformPoint(Vector3(com.x / scale.x, com.y / scale.y, com.z / scale.z));
    }
    return p + Vector3::up() * height * targetHeightRatio;
}

void CamSmoothFollow::CustomLateUpdate() {
    if (!target) return;
    const float u = engine::Time::unscaledDeltaTime();
    engine::Transform* t = target->transform();
    const Vector3 p = LookPoint();
    if (reset) {
        // Setting lastPos to the present point makes the measured velocity zero, so a jump of the
        // target is not taken for speed.
        lastPos = p;
        wantedRotationAngle = t->eulerAngles().y;
        currentVelocity = t->forward() * 2.0f;
        reset = false;
    }
    // Without unscaled time no velocity can be measured this frame.
    if (u > 0.0f) {
        Vector3 v = (p - lastPos) / u;
        v.y = 0.0f;
        // At 1 unit a second or slower the direction is unreliable, so the last heading is kept.
        if (v.magnitude() > 1.0f) {
            currentVelocity = Vector3::Lerp(currentVelocity, v, Mathf::Clamp01(velocityDamping * u));
            wantedRotationAngle = std::atan2(currentVelocity.x, currentVelocity.z) * Mathf::Rad2Deg;
        }
    }
    lastPos = p;
    if (!followVelocity) wantedRotationAngle = t->eulerAngles().y;

    engine::Transform* self = transform();
    const float c = self->eulerAngles().y;
    const float heading = c + ShortestTurn(c, wantedRotationAngle) * Mathf::Clamp01(rotationDamping * u);
    const float y = Mathf::Lerp(self->position().y, t->position().y + height, Mathf::Clamp01(heightDamping * u));
    Vector3 place = p - (engine::Quaternion::Euler(0.0f, heading, 0.0f) * Vector3::forward()) * distance;
    // The height is eased on its own above, so it replaces the one that came from the look point.
    place.y = y;
    self->SetPosition(place);
    self->LookAt(p);
    CameraObstruct::AvoidObst(self->position(), p, obsLayersInt);
}
