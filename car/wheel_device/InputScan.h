#pragma once
// Finds the axis or button the player moves while the set-up screen maps a slot: samples
// every input of the current device, and reports the first that swung (a button seen both
// pressed and released, an axis moved more than 10000). A scan lasts at most 7 seconds.
#include <cstdint>
#include <map>
#include <memory>

#include "car/wheel_device/GameOptions.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class WheelInput;

class InputScan : public engine::Behaviour {
public:
    std::map<int, float> scanInputMin;
    std::map<int, float> scanInputMax;
    std::int64_t scanCount = 0;
    GameOptions::InputType scanType = GameOptions::InputType::None;

    std::shared_ptr<WheelInput> dinput;   // the layer of its owner

    void SetInput(GameOptions::InputType slot);
    // One sample; the input id that moved, else -1.
    int ScanInput(GameOptions::InputType slot);
    static float Abs(float x) { return x < 0.0f ? -x : x; }

private:
    engine::Routine WaitForInput(GameOptions::InputType slot);
    void Sample(int inputId, float value);
};
