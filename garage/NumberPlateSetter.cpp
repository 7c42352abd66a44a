#include "garage/NumberPlateSetter.h"

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"

std::string NumberPlateSetter::player_number_plate() { return PlayerPrefsWrapper::GetString("car_numberplate", "DRIFT"); }

std::string NumberPlateSetter::player_code_plate() { return PlayerPrefsWrapper::GetString("car_codeplate", ""); }

std::string NumberPlateSetter::player_Area_plate() {
    return PlayerPrefsWrapper::GetString("car_areaplate", ConfigFile::defaultNumberPlate);
}
