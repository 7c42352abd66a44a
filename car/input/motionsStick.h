#pragma once
// The drag-to-select motion areas. So far the shared force table the input relay reads;
// the touch handling comes with the touch-stick work.
#include <map>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class motionsStick : public engine::Behaviour {
public:
    // Command name -> (x, y, active 1 or 0).
    static std::map<std::string, engine::Vector3> inputForces;
    static engine::Vector3 lastCheckValue;

    // Whether the named entry is active; force = (length of (x, y), angle in radians).
    static bool getForceActive(const std::string& name, engine::Vector3& force);
};
