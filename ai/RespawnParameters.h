#pragma once
// When the racing AI puts its car back on the line.
struct RespawnParameters {
    bool allowShortcuts = false;
    bool respawnOutOfLimits = false;
    bool respawnOnStuck = false;        // also runs the wrong-way timer
    bool respawnOnWrongWay = false;
    float timeStuckTillRespawn = 3.0f;
    float timeWrongWayTillRespawn = 3.0f;
    float maxRespawnSpeed = 5.0f;       // km/h
    float respawnHeightOffset = 1.0f;
};
