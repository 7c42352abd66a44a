#pragma once
// Marker of the handles' touch variant; it has no behaviour of its own.
#include "engine/Behaviour.h"

class MobileGizmo : public engine::Behaviour {};
