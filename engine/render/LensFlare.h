#pragma once
// A camera's lens-flare layer; only switched on and off so far.
#include "engine/Behaviour.h"

namespace engine {

class LensFlare : public Behaviour {};

} // namespace engine
