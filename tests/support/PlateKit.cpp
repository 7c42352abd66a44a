/*
 * Builds plate objects for garage tests and reads back what a car shows. MakeRegions makes a
 * template per plate shape with its two labels and lists them by region; AddAnchor gives a car the
 * named child under which a plate is expected. PlateOn and PlateText find that child by name and
 * report the plate below it.
 */
#include "support/PlateKit.h"

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/NumberPlateClass.h"
#include "garage/NumbersPlatesPrefabs.h"

namespace platekit {
namespace {

engine::GameObject* Plate(const std::string& name, bool button) {
    auto* plate = engine::GameObject::Create(name);
    // PlateText looks the labels up by these exact names, so both places must change together.
    for (const char* label : {"label(code)", "label(number)"}) {
        auto* go = engine::GameObject::Create(label);
        go->transform()->SetParent(plate->transform(), false);
        go->AddComponent<engine::UILabel>();
    }
    if (button) plate->AddComponent<NumberPlateClass>();
    return plate;
}

} // namespace

NumbersPlatesPrefabs* MakeRegions(const std::vector<RegionSpec>& regions, bool buttons) {
    auto* plates = engine::GameObject::Create("Plates")->AddComponent<NumbersPlatesPrefabs>();
    for (const RegionSpec& spec : regions) {
        NumbersPlatesPrefabs::NPPrefab region;
        region.cityName = spec.city;
        region.countryCode = spec.country;
        region.WideNP = Plate(spec.city + "_Wide", buttons);
        region.TallNP = Plate(spec.city + "_Tall", buttons);
        // Without the flag the front and back entries stay as NPPrefab initialises them.
        if (spec.frontAndBack) {
            region.FrontPlate = Plate(spec.city + "_Front", buttons);
            region.BackPlate = Plate(spec.city + "_Back", buttons);
        }
        plates->NumbersPlates.push_back(region);
    }
    return plates;
}

engine::GameObject* AddAnchor(engine::GameObject* car, const std::string& name) {
    auto* anchor = engine::GameObject::Create(name);
    anchor->transform()->SetParent(car->transform(), false);
    return anchor;
}

std::string PlateOn(engine::GameObject* car, const std::string& anchor) {
    engine::GameObject* at = ZDUtiles::findChildByName(car, anchor);
    if (!at || at->transform()->childCount() == 0) return "";
    // The first child counts as the plate; further children are ignored.
    return at->transform()->GetChild(0)->gameObject()->name();
}

std::string PlateText(engine::GameObject* car, const std::string& anchor, const std::string& label) {
    engine::GameObject* at = ZDUtiles::findChildByName(car, anchor);
    if (!at) return "<none>";
    auto* text = ZDUtiles::findChildByName<engine::UILabel>(at, "label(" + label + ")", false);
    return text ? text->text() : "<none>";
}

} // namespace platekit
