#pragma once
// Markers on car content: the cockpit, and the switch between cockpit and body.
#include "engine/Behaviour.h"

class CarInterior : public engine::Behaviour {};

class InteriorSwitch : public engine::Behaviour {};
