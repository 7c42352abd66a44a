/*
 * Empty default, so a subclass without its own StartEffect can still be started.
 */
#include "car/vehicle/CarEffect.h"

void CarEffect::StartEffect() {}
