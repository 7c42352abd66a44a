#pragma once
// The player's number plate. So far only the three stored parts of it.
#include <string>

class NumberPlateSetter {
public:
    static std::string player_number_plate();   // "car_numberplate", default "DRIFT"
    static std::string player_code_plate();     // "car_codeplate", default ""
    static std::string player_Area_plate();     // "car_areaplate", default the config's plate
};
