#pragma once
// A placement handle of the controls layout editor. So far only its type, which the control
// set collects.
#include "engine/Behaviour.h"

class LayoutCustomizer : public engine::Behaviour {};
