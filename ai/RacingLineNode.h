#pragma once
// A point of the ideal line with its border and wall distances, banking, speed and orientation.
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

struct RacingLineNode {
    engine::Vector3 position = engine::Vector3::zero();
    float leftBorderDistance = 10.0f;
    float rightBorderDistance = 10.0f;
    float leftWallDistance = 15.0f;
    float rightWallDistance = 15.0f;
    float banking = 0.0f;
    float maxSpeed = 120.0f;
    engine::Quaternion rotation = engine::Quaternion::identity();

    engine::Vector3 GetLeftBorderPosition() const;
    engine::Vector3 GetRightBorderPosition() const;
    engine::Vector3 GetLeftWallPosition() const;
    engine::Vector3 GetRightWallPosition() const;
};
