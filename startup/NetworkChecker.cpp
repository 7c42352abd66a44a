#include "startup/NetworkChecker.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/Debug.h"

namespace {

int totalFuelSlots = NetworkChecker::kDefaultTotalFuelSlots;
int fuelSlotRefillTime = NetworkChecker::kDefaultFuelSlotRefillTime;

int Checked(int value, int fallback, const char* name) {
    if (value > 0) return value;
    Debug::LogWarning(std::string("NetworkChecker : ") + name + " = " + std::to_string(value) + " is out of range, keeping " +
                      std::to_string(fallback));
    return fallback;
}

} // namespace

int NetworkChecker::TotalFuelSlots() { return totalFuelSlots; }
int NetworkChecker::FuelSlotRefillTime() { return fuelSlotRefillTime; }

void NetworkChecker::SetTotalFuelSlots(int slots) {
    totalFuelSlots = Checked(slots, kDefaultTotalFuelSlots, "TotalFuelSlots");
}

void NetworkChecker::SetFuelSlotRefillTime(int minutes) {
    fuelSlotRefillTime = Checked(minutes, kDefaultFuelSlotRefillTime, "FuelSlotRefillTime");
}

void NetworkChecker::ApplyServerVariable(const std::string& name, const std::string& text) {
    if (name != "TotalFuelSlots" && name != "FuelSlotRefillTime") return;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return;   // does not parse: the default stays
    if (name == "TotalFuelSlots") SetTotalFuelSlots(value);
    else SetFuelSlotRefillTime(value);
}

void NetworkChecker::ResetFuelToDefaults() {
    totalFuelSlots = kDefaultTotalFuelSlots;
    fuelSlotRefillTime = kDefaultFuelSlotRefillTime;
}

bool NetworkChecker::IsGarage(const std::string& sceneName) {
    std::string lower = sceneName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("mainmenu") != std::string::npos;
}
