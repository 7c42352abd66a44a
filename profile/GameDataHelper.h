#pragma once
// Hosts the empty upload's routine on the holder object "uploaderEmpty".
#include "engine/Behaviour.h"

class GameDataHelper : public engine::Behaviour {};
