#pragma once
// A static flag on the garage walls; every flag sharing its material changes with it.
#include <string>

#include "engine/Behaviour.h"

class GarageFlag : public engine::Behaviour {
public:
    void ChangeFlagTo(const std::string& country);
};
