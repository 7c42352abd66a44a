/*
 * Gives nine physics layer numbers the names that other code can look them up by. Each call writes
 * the same pairs again, so repeating it changes nothing; lookups must match the spelling used
 * here.
 */
#include "content/PhysicsLayers.h"

#include "engine/physics/LayerMask.h"

namespace content {

void RegisterPhysicsLayers() {
    engine::LayerMask::SetLayerName(kLayerGround, "ground");
    engine::LayerMask::SetLayerName(kLayerWall, "wall");
    engine::LayerMask::SetLayerName(kLayerGrass, "grass");
    engine::LayerMask::SetLayerName(kLayerCarBody, "carbody");
    engine::LayerMask::SetLayerName(kLayerSoccerBall, "soccerball");
    engine::LayerMask::SetLayerName(kLayerGhost, "ghost");
    engine::LayerMask::SetLayerName(kLayerGoal, "goal");
    engine::LayerMask::SetLayerName(kLayerBallCollider, "BallCollider");
    engine::LayerMask::SetLayerName(kLayerMiniMap, "miniMap");
}

} // namespace content
