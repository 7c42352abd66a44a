/*
 * Places border and wall points beside a node by turning the unit left or right axis with the
 * node's rotation, so a rolled node tilts them too.
 */
#include "ai/RacingLineNode.h"

using engine::Vector3;

Vector3 RacingLineNode::GetLeftBorderPosition() const { return position + (rotation * Vector3::left()) * leftBorderDistance; }
Vector3 RacingLineNode::GetRightBorderPosition() const { return position + (rotation * Vector3::right()) * rightBorderDistance; }
Vector3 RacingLineNode::GetLeftWallPosition() const { return position + (rotation * Vector3::left()) * leftWallDistance; }
Vector3 RacingLineNode::GetRightWallPosition() const { return position + (rotation * Vector3::right()) * rightWallDistance; }
