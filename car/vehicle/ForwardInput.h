#pragma once
// A key press forwarded as a named message to an object.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

struct ForwardInput {
    int key = 0;
    engine::Ref<engine::GameObject> to;
    std::string functionName;
};
