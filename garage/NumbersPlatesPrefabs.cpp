/*
 * Clones plate templates onto a car's plate anchors, writes the code and number into their labels
 * and then refreshes the flags. The LinkToCar that takes a city name looks the region up and hands
 * a copy to the one that takes a region, which fills the front and then the back anchor through
 * PutPlate. SetDefaultPlate reaches the same path at start for a player with a non-default country
 * and no chosen region. The country is stored before the flags are refreshed, because FlagCountry
 * reads it back from the preferences.
 */
#include "garage/NumbersPlatesPrefabs.h"

#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/FlagAnimation.h"
#include "garage/GarageFlag.h"
#include "garage/NumberPlateSetter.h"
#include "multiplayer/NetworkRigidbody.h"
#include "ui/UILabelDynamic.h"

engine::Ref<NumbersPlatesPrefabs> NumbersPlatesPrefabs::Instance;
engine::Ref<NumbersPlatesPrefabs> NumbersPlatesPrefabs::numbersPlates;

void NumbersPlatesPrefabs::OnCreate() { Instance = this; }

void NumbersPlatesPrefabs::OnStart() { SetDefaultPlate(); }

// Clears just the references that still point here, so destroying an old instance after a new one
// has registered leaves the new one in place.
void NumbersPlatesPrefabs::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
    if (numbersPlates.get() == this) numbersPlates = nullptr;
}

void NumbersPlatesPrefabs::RemapReferences(const engine::ReferenceMap& map) {
    for (NPPrefab& region : NumbersPlates) {
        map.Remap(region.TallNP);
        map.Remap(region.WideNP);
        map.Remap(region.FrontPlate);
        map.Remap(region.BackPlate);
    }
}

std::string NumbersPlatesPrefabs::FlagCountry() {
    // A stored empty string counts the same as a missing key: both fall through to the protected
    // country.
    std::string country = PlayerPrefsWrapper::GetString("car_CountryCode", "");
    if (country.empty()) country = EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag);
    return country;
}

void NumbersPlatesPrefabs::SetDefaultPlate() {
    // A numbersPlates assigned earlier is kept. Otherwise the instance registered in OnCreate
    // serves, and with neither the preferences stay untouched.
    if (!numbersPlates) numbersPlates = Instance;
    if (!numbersPlates) return;
    NumbersPlatesPrefabs* plates = numbersPlates.get();
    const int chosen = EncryptedPlayerPrefs::GetInt("car_areaplate_setted", 0);
    const std::string country = EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag);
    if (chosen != 0 || country == ConfigFile::defaultFlag) return;
    const auto& regions = plates->NumbersPlates;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].countryCode != country) continue;
        PlayerPrefsWrapper::SetString("car_areaplate", regions[i].cityName);
        PlayerPrefsWrapper::SetString("car_CountryCode", regions[i].countryCode);
        // The position is stored beside the name, so reordering the region list changes what a
        // saved index points to.
        PlayerPrefsWrapper::SetInt("car_areaplate_selected", static_cast<int>(i));
        for (CarInformations* entry : CarInformations::all) {
            // Just the first entry with a live car gets the plate: the inner break ends the search
            // for a car, the outer one the search for a region. With no live car the preferences
            // are still written.
            if (!entry || !entry->carInstance) continue;
            const NPPrefab region = regions[i];
            plates->LinkToCar(entry->carInstance.get(), region, NumberPlateSetter::player_code_plate(),
                              NumberPlateSetter::player_number_plate());
            break;
        }
        break;
    }
    plates->ShowFlagOnGarageDriver();
}

// The pointer leads into NumbersPlates and is valid only until that list changes, so copy the
// region before calling anything that may alter it.
const NumbersPlatesPrefabs::NPPrefab* NumbersPlatesPrefabs::Region(const std::string& cityName) const {
    for (const NPPrefab& region : NumbersPlates)
        if (region.cityName == cityName) return &region;
    return NumbersPlates.empty() ? nullptr : &NumbersPlates.front();
}

bool NumbersPlatesPrefabs::LinkToCar(engine::GameObject* car, const std::string& cityName, const std::string& code,
                                     const std::string& number) {
    const NPPrefab* found = Region(cityName);
    // The result is true here as well, so callers cannot read it as proof that a plate was placed.
    if (!found || !car) return true;
    const NPPrefab region = *found;   // the list may change while flags refresh
    if (!car->GetComponent<NetworkRigidbody>()) PlayerPrefsWrapper::SetString("car_CountryCode", region.countryCode);
    return LinkToCar(car, region, code, number);
}

void NumbersPlatesPrefabs::SetPlateLabel(engine::GameObject* root, const std::string& name, const std::string& text) {
    auto* label = ZDUtiles::findChildByName<engine::UILabel>(root, name, false);
    if (!label) return;
    // A label driven by a UILabelDynamic is switched to type None and given the text as its key.
    // The plain text is set last, so it stands whatever SetTextKey has written to the label.
    if (auto* dynamic = label->gameObject()->GetComponent<UILabelDynamic>()) {
        dynamic->type = UILabelDynamic::Type::None;
        dynamic->SetTextKey(text);
    }
    label->SetText(text);
}

void NumbersPlatesPrefabs::PutPlate(engine::GameObject* car, const char* anchorName, engine::GameObject* plate,
                                    const std::string& code, const std::string& number) {
    engine::GameObject* anchor = ZDUtiles::findChildByName(car, anchorName);
    // Checked before the clearing below, so a missing anchor or template leaves the plate already
    // on the car as it was.
    if (!anchor || !plate) return;
    // The old plate goes first; without this, linking the same car again would stack plates on one
    // anchor.
    QVStandardExt::UTILES::ClearChildren(anchor->transform());
    engine::GameObject* copy = engine::Instantiate(plate);
    if (!copy) return;
    const int layer = engine::LayerMask::NameToLayer("Plane");
    // A negative layer is not applied, and the copy keeps the layer it was created with.
    if (layer >= 0) copy->SetLayer(layer);
    copy->SetName(plate->name());
    QVStandardExt::UTILES::AddAsRoot(copy, anchor);
    SetPlateLabel(copy, "label(code)", code);
    SetPlateLabel(copy, "label(number)", number);
}

bool NumbersPlatesPrefabs::LinkToCar(engine::GameObject* car, const NPPrefab& region, const std::string& code,
                                     const std::string& number) {
    if (!car) return true;
    // Front and back are decided separately, and a wide anchor wins over a tall one. A car with
    // NumplateFW and NumplateBT gets WideNP in front and, at the back, BackPlate or, if the region
    // has none, TallNP. When the tall anchor is missing too, PutPlate returns without placing
    // anything.
    if (ZDUtiles::findChildByName(car, "NumplateFW"))
        PutPlate(car, "NumplateFW", region.WideNP.get(), code, number);
    else
        PutPlate(car, "NumplateFT", region.FrontPlate ? region.FrontPlate.get() : region.TallNP.get(), code, number);
    if (ZDUtiles::findChildByName(car, "NumplateBW"))
        PutPlate(car, "NumplateBW", region.WideNP.get(), code, number);
    else
        PutPlate(car, "NumplateBT", region.BackPlate ? region.BackPlate.get() : region.TallNP.get(), code, number);

    for (FlagAnimation* flag : car->GetComponentsInChildren<FlagAnimation>()) flag->FixFlag();
    ShowFlagOnGarageDriver();
    const auto garageFlags = engine::FindObjectsOfType<GarageFlag>();
    // The country is read once, and only when there are garage flags to change.
    if (!garageFlags.empty()) {
        const std::string country = FlagCountry();
        for (GarageFlag* flag : garageFlags) flag->ChangeFlagTo(country);
    }
    return true;
}

void NumbersPlatesPrefabs::ShowFlagOnGarageDriver() {
    // The search starts at the parent, so flags on sibling objects are reached too; an object
    // without a parent refreshes nothing.
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    for (FlagAnimation* flag : parent->gameObject()->GetComponentsInChildren<FlagAnimation>()) flag->FixFlag();
}
