/*
 * Defaults the trigger's gravity direction at start and remaps its references when it is copied.
 */
#include "world/LevelMarkers.h"

#include "engine/Transform.h"

void RaceStayTrigger::OnStart() {
    if (!dunesGravityDir) dunesGravityDir = transform();
}

void RaceStayTrigger::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rm);
    map.Remap(dunesGravityDir);
    map.Remap(Effect);
}
