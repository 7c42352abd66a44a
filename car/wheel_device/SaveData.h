#pragma once
// What a wheel's mapping file keeps: slot → input id or setting value. Only the map is
// stored; error marks the record a failed load returns.
#include <cstdint>
#include <map>
#include <string>

#include "car/wheel_device/GameOptions.h"

struct SaveData {
    std::map<GameOptions::InputType, std::int32_t> inputMap;
    bool error = false;
    std::string errorMsg;
};
