#pragma once
// A typewriter label. So far only the hint label of the garage overlay: a named object.
#include "engine/Behaviour.h"

class UILabelAnimated : public engine::Behaviour {};
