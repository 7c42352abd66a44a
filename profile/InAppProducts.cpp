/*
 * Builds each catalogue list from literal ids and numbered ranges on the first call of its
 * accessor, then hands out a reference to that same vector, so an id a caller appends stays for
 * the rest of the process. ProductIdentifiers joins the cars, customisation items and consumables
 * into a new vector, and isInApp searches that vector, so both see later additions. The helmets
 * list starts empty and is not joined in.
 */
#include "profile/InAppProducts.h"

#include <algorithm>
#include <cctype>

namespace {

// Both ends are included and numbers are not padded: "jqs_wheel_" with 5 and 28 appends 24 ids,
// "jqs_wheel_5" to "jqs_wheel_28". A last below first appends nothing.
void AddNumbered(std::vector<std::string>& list, const std::string& stem, int first, int last) {
    for (int i = first; i <= last; ++i) list.push_back(stem + std::to_string(i));
}

std::vector<std::string> Cars() {
    std::vector<std::string> list = {
        "jqs_lunchbox", "jqs_lunchbox_combo_style1", "jqs_lunchbox_combo_style2", "jqs_lunchbox_combo_style3",
        "jqs_jetfire", "jqs_jetfire_combo_style1", "jqs_jetfire_combo_style2", "jqs_jetfire_combo_style3",
        "jqs_speedback", "jqs_speedback_combo_style1", "jqs_speedback_combo_style2",
        "jqs_farcaster", "jqs_farcaster_combo_style1", "jqs_farcaster_combo_style2",
        "jqs_reaper", "jqs_reaper_combo_style1", "jqs_reaper_combo_style2", "jqs_reaper_combo_style3",
        "jqs_turtle", "jqs_turtle_combo_style1", "jqs_turtle_combo_style2",
        "jqs_desertfox", "jqs_desertfox_combo_style1",
    };
    AddNumbered(list, "jqs_combo_", 1, 8);
    for (const char* car : {"jqs_aero3s", "jqs_spartan", "jqs_droid", "jqs_krabben", "jqs_beast", "jqs_wrath",
                            "jqs_countach", "jqs_beetle", "jqs_spacewalkernew", "jqs_vision"})
        list.push_back(car);
    return list;
}

std::vector<std::string> Customisation() {
    std::vector<std::string> list = {
        "jqs_decal_pattern", "jqs_decal_numbers", "jqs_decal_alphabets", "jqs_decal_flags",
        "jqs_decal_stripes", "jqs_decal_curves", "jqs_decal_sponsors", "jqs_decal_special",
    };
    AddNumbered(list, "jqs_wheel_", 5, 28);
    for (const char* prop : {"jqs_props_horns_1", "jqs_props_cap_2", "jqs_props_cap_1", "jqs_props_cap_3",
                             "jqs_props_horns_2", "jqs_props_moustache_1", "jqs_props_cap_4",
                             "jqs_props_moustache_2", "jqs_props_cap_6", "jqs_props_cap_7", "jqs_props_cap_5"})
        list.push_back(prop);
    return list;
}

std::vector<std::string> Consumables() {
    std::vector<std::string> list = {InAppProducts::NosInApp25, InAppProducts::NosInApp75,
                                     InAppProducts::NosInApp150, InAppProducts::NosInApp500};
    AddNumbered(list, "jqs_upgrade_", 1, 12);
    AddNumbered(list, "jqs_offer_", 1, 3);
    for (const char* gift :
         {"bruteforcestyle1", "bruteforcestyle2", "lunchbox", "lunchboxcombostyle1", "lunchboxcombostyle2",
          "lunchboxcombostyle3", "jetfire", "jetfirecombostyle1", "jetfirecombostyle2", "jetfirecombostyle3",
          "jetfirecombostyle4", "speedback", "speedbackcombostyle1", "speedbackcombostyle2", "fightmonsterstyle1",
          "fightmonsterstyle2", "farcaster", "farcastercombostyle1", "farcastercombostyle2", "farcastercombostyle3",
          "reaper", "reapercombostyle1", "reapercombostyle3", "turtle", "desertfox", "desertfoxcombostyle1",
          "desertfoxcombostyle2", "aero3s"})
        list.push_back(std::string("jqs_giftitem_") + gift);
    return list;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<std::string>& InAppProducts::_nonConsumablesIdentifiers() {
    static std::vector<std::string> list = Cars();
    return list;
}

std::vector<std::string>& InAppProducts::_nonConsumablesDecalCategoriesIdentifiers() {
    static std::vector<std::string> list = Customisation();
    return list;
}

std::vector<std::string>& InAppProducts::_consumablesIdentifiers() {
    static std::vector<std::string> list = Consumables();
    return list;
}

std::vector<std::string>& InAppProducts::_nonConsumablesHelmetsIdentifiers() {
    static std::vector<std::string> list;
    return list;
}

std::vector<std::string> InAppProducts::ProductIdentifiers() {
    std::vector<std::string> all;
    // Car ids alone are lowered; the other two lists go in as spelt, and their starting entries
    // are lower case already. A car added as "jqs_Example" is therefore found by isInApp as
    // "jqs_example" and not under its own spelling.
    for (const auto& id : _nonConsumablesIdentifiers()) all.push_back(Lower(id));
    const auto& items = _nonConsumablesDecalCategoriesIdentifiers();
    all.insert(all.end(), items.begin(), items.end());
    const auto& consumables = _consumablesIdentifiers();
    all.insert(all.end(), consumables.begin(), consumables.end());
    return all;
}

bool InAppProducts::isInApp(const std::string& key) {
    // The catalogue is rebuilt and scanned on each call, which picks up ids added since the last
    // one but copies every string; to test many keys, take ProductIdentifiers once. A named
    // product is not found merely because it has a constant: fuelRefill is in none of the starting
    // lists, so it gives false until it is added.
    const auto all = ProductIdentifiers();
    return std::find(all.begin(), all.end(), key) != all.end();
}
