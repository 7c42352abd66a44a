#pragma once
// Marks an object as a text decal; it has no behaviour of its own.
#include "engine/Behaviour.h"

class DecalText : public engine::Behaviour {};
