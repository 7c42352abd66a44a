#pragma once
// The store's product catalogue: the named products screens refer to, and the lists that say
// which identifiers are store products at all. The lists are filled on first use and may grow.
#include <array>
#include <string>
#include <vector>

class InAppProducts {
public:
    static inline const std::string NosInApp25 = "jqs_nos_25";
    static inline const std::string NosInApp75 = "jqs_nos_75";
    static inline const std::string NosInApp150 = "jqs_nos_150";
    static inline const std::string NosInApp500 = "jqs_nos_500";
    static inline const std::string fuelRefill = "jqs_fuel_refill";
    static inline const std::string corvanneGarageCarInApp = "GoldSterling";
    static inline const std::string soccerGarageCarInApp = "Nissan_Soccer";
    static inline const std::array<std::string, 2> airplaneGarageCarInApp = {"Furai", "Furai_qatar"};
    static inline const std::string premiumEventInApp = "event_premium";
    static inline const std::string goldEventInApp = "event_gold";
    static inline const std::string platinumEventInApp = "event_platinum";

    // Cars, and cars sold with one of their liveries ("_combo_style" + digit).
    static std::vector<std::string>& _nonConsumablesIdentifiers();
    // Customisation items sold once: decal categories, wheels, props.
    static std::vector<std::string>& _nonConsumablesDecalCategoriesIdentifiers();
    // Products that can be bought again: NOS packs, upgrades, offers, gift items.
    static std::vector<std::string>& _consumablesIdentifiers();
    // Driver helmets sold once; none in this catalogue.
    static std::vector<std::string>& _nonConsumablesHelmetsIdentifiers();

    // A new list: the car products in lower case, the customisation items, the consumables.
    static std::vector<std::string> ProductIdentifiers();
    // Whether ProductIdentifiers holds key exactly (case-sensitive).
    static bool isInApp(const std::string& key);
};
