#pragma once
// A point of the ideal line with its border and wall distances, banking, speed and orientation.
#include <vector>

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

    // A copy moved across the track: 1 on the left border, 0 on the right (clamped); the
    // border and wall points stay where they were.
    RacingLineNode GetDisplacedNode(float leftRightPercentage) const;
    RacingLineNode GetCenteredNode() const { return GetDisplacedNode(0.5f); }
    // Each node replaced by its centred copy; nothing for an absent list.
    static void CenterNodes(std::vector<RacingLineNode>* nodes);
    // Each node's rotation from the list's own splines; nothing for an absent list.
    static void CalculateNodeRotations(std::vector<RacingLineNode>* nodes, bool closedPath);
};
