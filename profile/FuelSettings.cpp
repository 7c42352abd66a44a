/*
 * Holds the two fuel settings for the whole process, starting from the defaults and replaced by
 * valid server variables. Both setters go through Checked, so the stored values stay above 0.
 */
#include "profile/FuelSettings.h"

#include <charconv>

#include "core/Debug.h"

namespace {

int totalFuelSlots = FuelSettings::kDefaultTotalFuelSlots;
int fuelSlotRefillTime = FuelSettings::kDefaultFuelSlotRefillTime;

int Checked(int value, int fallback, const char* name) {
    // A value of 0 or less gives the fallback, which is the default and not the value set before.
    if (value > 0) return value;
    Debug::LogWarning(std::string("FuelSettings : ") + name + " = " + std::to_string(value) + " is out of range, keeping " +
                      std::to_string(fallback));
    return fallback;
}

} // namespace

int FuelSettings::TotalFuelSlots() { return totalFuelSlots; }
int FuelSettings::FuelSlotRefillTime() { return fuelSlotRefillTime; }

void FuelSettings::SetTotalFuelSlots(int slots) {
    totalFuelSlots = Checked(slots, kDefaultTotalFuelSlots, "TotalFuelSlots");
}

void FuelSettings::SetFuelSlotRefillTime(int minutes) {
    fuelSlotRefillTime = Checked(minutes, kDefaultFuelSlotRefillTime, "FuelSlotRefillTime");
}

void FuelSettings::ApplyServerVariable(const std::string& name, const std::string& text) {
    if (name != "TotalFuelSlots" && name != "FuelSlotRefillTime") return;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12a" or an overflowing value changes nothing. "-3" does
    // parse, so Checked rejects it and the default is set.
    if (ec != std::errc() || ptr != end) return;   // does not parse: the default stays
    if (name == "TotalFuelSlots") SetTotalFuelSlots(value);
    else SetFuelSlotRefillTime(value);
}

void FuelSettings::ResetToDefaults() {
    totalFuelSlots = kDefaultTotalFuelSlots;
    fuelSlotRefillTime = kDefaultFuelSlotRefillTime;
}
