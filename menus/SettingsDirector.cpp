/*
 * Starts time at normal speed, with smoke and crowd at 0.
 */
#include "menus/Settings.h"

float Settings::DirectorTimeScale = 1.0f;
float Settings::DriftSmoke = 0.0f;
float Settings::CrowdDensity = 0.0f;
