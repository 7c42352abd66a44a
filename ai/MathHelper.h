#pragma once
// Signed angles, turning circles, arc lengths and corner speeds for the racing AI.
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class MathHelper {
public:
    // Signed angle in degrees from a to b about normal, in (-180, 180].
    static float GetAngle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 normal);

    static float GetCircleRadius(engine::Vector3 originPosition, engine::Quaternion originRotation,
                                 engine::Vector3 destinationPosition);
    static engine::Vector3 GetCircleCenter(engine::Vector3 originPosition, engine::Quaternion originRotation,
                                           engine::Vector3 destinationPosition);
    static float GetArcDistance(engine::Vector3 originPosition, engine::Quaternion originRotation,
                                engine::Vector3 destinationPosition);
    static float GetCircleRadius(float maxSpeed, float grip, float gravity);
    static float GetMaxSpeed(float radius, float grip, float gravity);
    static float GetMaxSpeed(engine::Vector3 originPosition, engine::Quaternion originRotation,
                             engine::Vector3 destinationPosition, float destinationSpeed, float grip,
                             float deceleration, float gravity);

    // The turning circle from an origin pose through a destination, worked out once for the
    // overloads below that would each work it out again: the circle's radius and the signed
    // angle from the origin's forward axis to the destination.
    struct Turn {
        float radius = 0.0f;
        float angle = 0.0f;
    };
    static Turn GetTurn(engine::Vector3 originPosition, engine::Quaternion originRotation,
                        engine::Vector3 destinationPosition);
    static engine::Vector3 GetCircleCenter(engine::Vector3 originPosition, engine::Quaternion originRotation,
                                           const Turn& turn);
    static float GetArcDistance(engine::Vector3 originPosition, engine::Quaternion originRotation,
                                engine::Vector3 destinationPosition, const Turn& turn);
    static float GetMaxSpeed(engine::Vector3 originPosition, engine::Quaternion originRotation,
                             engine::Vector3 destinationPosition, float destinationSpeed, float grip,
                             float deceleration, float gravity, const Turn& turn);

    // The rotation whose forward axis points along f, up as the hint; identity for a zero f.
    static engine::Quaternion Facing(engine::Vector3 f, engine::Vector3 up = engine::Vector3::up());
};
