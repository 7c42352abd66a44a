#pragma once
// Marker for the motion-blur set-up; nothing looks for it.
#include "engine/Behaviour.h"

class ExecludeFromBlur : public engine::Behaviour {};
