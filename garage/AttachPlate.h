#pragma once
// The number plate's component in a car's hierarchy; the network car keeps a reference to it.
#include "engine/Behaviour.h"

class AttachPlate : public engine::Behaviour {};
