#pragma once
// Marks the HUD's next-target button of director mode.
#include "engine/Behaviour.h"

class ChangeTarget : public engine::Behaviour {};
