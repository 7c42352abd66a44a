#include "garage/NumbersPlatesPrefabs.h"

#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"

engine::Ref<NumbersPlatesPrefabs> NumbersPlatesPrefabs::Instance;
engine::Ref<NumbersPlatesPrefabs> NumbersPlatesPrefabs::numbersPlates;

void NumbersPlatesPrefabs::OnCreate() { Instance = this; }

void NumbersPlatesPrefabs::OnStart() { SetDefaultPlate(); }

void NumbersPlatesPrefabs::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
    if (numbersPlates.get() == this) numbersPlates = nullptr;
}

void NumbersPlatesPrefabs::SetDefaultPlate() {
    if (!numbersPlates) numbersPlates = Instance;
    if (!numbersPlates) return;
    const int chosen = EncryptedPlayerPrefs::GetInt("car_areaplate_setted", 0);
    const std::string country = EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag);
    if (chosen != 0 || country == ConfigFile::defaultFlag) return;
    const auto& regions = numbersPlates->NumbersPlates;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].countryCode != country) continue;
        PlayerPrefsWrapper::SetString("car_areaplate", regions[i].cityName);
        PlayerPrefsWrapper::SetString("car_CountryCode", regions[i].countryCode);
        PlayerPrefsWrapper::SetInt("car_areaplate_selected", static_cast<int>(i));
        return;
    }
}

void NumbersPlatesPrefabs::LinkToCar(engine::GameObject* car, const std::string& area, const std::string& code,
                                     const std::string& number) {
    links.push_back({car, area, code, number});
}
