#pragma once
// The game's named physics layers (project settings).

namespace content {

constexpr int kLayerGround = 8;
constexpr int kLayerWall = 9;
constexpr int kLayerGrass = 10;
constexpr int kLayerCarBody = 11;
constexpr int kLayerSoccerBall = 12;
constexpr int kLayerGhost = 13;
constexpr int kLayerGoal = 14;
constexpr int kLayerBallCollider = 15;
constexpr int kLayerMiniMap = 18;   // 16 and 17 are the HUD's (HudLayout.h)

// Names the layers above ("ground", "wall", "grass", "carbody", "soccerball", "ghost",
// "goal", "BallCollider", "miniMap"); safe to call more than once.
void RegisterPhysicsLayers();

} // namespace content
