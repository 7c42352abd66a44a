#pragma once
// Objects that camera markers follow.
#include "engine/GameObject.h"
#include "engine/Ref.h"

class PluginBridge {
public:
    static engine::Ref<engine::GameObject> BallTransform;
};
