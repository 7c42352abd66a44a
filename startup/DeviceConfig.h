#pragma once
// A marker without fields or behaviour.
#include "engine/Behaviour.h"

class DeviceConfig : public engine::Behaviour {};
