/*
 * Chooses the plate data for a car's plate model and hands it to the inherited loading and drawing
 * steps. Every route sets the data first, then checks whether a model must be loaded, then updates
 * the plate. Calls that name a model go through Show, while those without one draw a random
 * catalogue entry and write the text into it.
 */
#include "garage/AttachPlate.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/Random.h"
#include "garage/NumberPlateSystem.h"
#include "garage/PlateListData.h"
#include "startup/Manager.h"

namespace {

// The first two parts of text split at single spaces.
void SplitPlate(const std::string& text, std::string& code, std::string& number) {
    // "AB 12 XY" gives code "AB" and number "12", the rest being dropped. Two spaces in a row give
    // an empty number.
    const auto space = text.find(' ');
    if (space == std::string::npos) {
        code = text;
        number.clear();
        return;
    }
    code = text.substr(0, space);
    const auto next = text.find(' ', space + 1);
    number = text.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
}

} // namespace

AttachPlate::AttachPlate() { RegisterMessage("LoadPlateNow", &AttachPlate::LoadPlateNow); }

// Shows the first purchased plate whose unique code equals the stored selection. With no match,
// the plate stays as it is.
void AttachPlate::LoadPlateNow() {
    const auto bought = NumberPlateSystem::getPurchasedPlates(PurchasedPlatesKey);
    const std::string current = PlayerPrefsWrapper::GetString("currentSelectedPlate", "");
    for (const PlateData& plate : bought) {
        if (plate.getUniqueCode() != current) continue;
        // Another plate may be shown: the marked one takes its place.
        if (ModelChild() && ModelChild()->name() != plate.model) UnloadModel();
        setPlateData(plate);
        checkifLoadingIsRequired();
        UpdatePlate();
        return;
    }
}

// 97 is 'a', and the upper bound 26 is exclusive.
std::string AttachPlate::GetLetter() { return std::string(1, static_cast<char>(97 + engine::Random::Range(0, 26))); }

int AttachPlate::GetNumber() { return engine::Random::Range(0, 9); }

std::string AttachPlate::RandomNumber() {
    // The length limit is drawn anew before each digit, so lengths are not equally likely: one to
    // four digits come up with odds of 8, 12, 9 and 3 in 32.
    std::string number;
    while (static_cast<int>(number.size()) < engine::Random::Range(1, 5)) number += static_cast<char>('0' + GetNumber());
    return number;
}

PlateData AttachPlate::setRandomPlateData() {
    auto catalogue = PlateListData::Load();
    if (!catalogue || catalogue->plates.empty()) return {};
    // The index is kept in a member because OnCatalogueEntry uses it to find the same entry again.
    plateindex = engine::Random::Range(0, static_cast<int>(catalogue->plates.size()));
    PlateData& entry = catalogue->plates[static_cast<std::size_t>(plateindex)];
    plateModel = entry.model;
    setPlateData(entry);
    return entry;
}

PlateData AttachPlate::OnCatalogueEntry(const std::string& code, const std::string& number) {
    setRandomPlateData();
    auto catalogue = PlateListData::Load();
    // With an empty catalogue nothing was drawn, and an older index may remain; the range check
    // then skips writing the text.
    if (catalogue && plateindex >= 0 && plateindex < static_cast<int>(catalogue->plates.size())) {
        PlateData& entry = catalogue->plates[static_cast<std::size_t>(plateindex)];
        entry.code = code;
        entry.number = number;
        // This object's own plate data is set as well as the entry, since the draw took its data
        // before the new text was written.
        plateData.code = code;
        plateData.number = number;
    }
    checkifLoadingIsRequired();
    UpdatePlate();
    return plateData;
}

PlateData AttachPlate::Show(PlateData plate) {
    setPlateData(plate);
    checkifLoadingIsRequired();
    UpdatePlate();
    return plateData;
}

PlateData AttachPlate::SetRandomPlate() {
    // Drawn into a local first: C++ leaves the order of argument evaluation open, and this keeps
    // the letter ahead of the digits in the random sequence.
    const std::string code = GetLetter();
    return OnCatalogueEntry(code, RandomNumber());
}

PlateData AttachPlate::SetRandomPlate(const std::string& model) {
    PlateData plate;
    plate.model = model;
    plate.code = GetLetter();
    plate.number = RandomNumber();
    return Show(plate);
}

PlateData AttachPlate::SetPlate(const std::string& text, const std::string& model) {
    PlateData plate;
    plate.model = model;
    SplitPlate(text, plate.code, plate.number);
    return Show(plate);
}

PlateData AttachPlate::SetPlate(const std::string& text) {
    std::string code, number;
    SplitPlate(text, code, number);
    return OnCatalogueEntry(code, number);
}

void AttachPlate::OnDestroyed() {
    // The loading display is only touched while a Manager still exists.
    if (engine::FindObjectOfType<Manager>()) HideLoading();
}
