#pragma once
// A stretch of a racing line with the racing AI's driving modifiers.
#include "engine/Color.h"

struct TrackSector {
    float lookAheadDistance = 0.01f;       // track fraction
    float gripModifier = 0.5f;
    float decelerationModifier = 0.1f;     // speed that may be shed per metre of path
    float percentageEndOfSector = 1.0f;    // track fraction at which the sector ends
    engine::Color color = engine::Color(0.0f, 1.0f, 1.0f, 1.0f);
};
