#pragma once
// The mapping slots of a wheel device: what each entry of a device's map stands for.
#include <cstdint>

class GameOptions {
public:
    enum class InputType : std::int32_t {
        Throttle = 0, Brake = 1, Steer = 2, Clutch = 3, Handbrake = 4, ShiftUp = 5, ShiftDown = 6, StartEngine = 7,
        FirstGear = 8, SecondGear = 9, ThirdGear = 10, FourthGear = 11, FifthGear = 12, SixthGear = 13,
        ReverseGear = 14, Combined = 15, InvertFFB = 16, FFBGain = 17, None = 18
    };
    static constexpr int kInputTypeCount = 19;

    // The slot's name as the enumeration spells it ("Throttle" … "None"); "" out of range.
    static const char* NameOf(InputType slot);
};
