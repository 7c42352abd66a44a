#pragma once
// A camera's lens-flare layer (only switched on and off so far) and the flare asset a
// light can carry.
#include "engine/Asset.h"
#include "engine/Behaviour.h"

namespace engine {

class LensFlare : public Behaviour {};

class Flare : public Asset {};

} // namespace engine
