/*
 * Looks up an Animation at creation only if none is assigned, so a preset reference wins.
 */
#include "garage/BallAnimation.h"

#include "engine/GameObject.h"
#include "engine/animation/Animation.h"

void BallAnimation::OnCreate() {
    if (!ballAnimation) ballAnimation = GetComponent<engine::Animation>();
}

void BallAnimation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(ballAnimation); }
