#pragma once
// The start-up controller. So far: the server's fuel numbers ("TotalFuelSlots",
// "FuelSlotRefillTime"), checked where they are read from the server configuration: a value
// that does not parse, or is 0 or below, leaves the built-in default in force, so neither the
// profile's fuel arithmetic nor the fuel display ever sees it.
#include <string>

class NetworkChecker {
public:
    static constexpr int kDefaultTotalFuelSlots = 10;
    static constexpr int kDefaultFuelSlotRefillTime = 20;   // minutes per unit

    static int TotalFuelSlots();
    static int FuelSlotRefillTime();

    // The server configuration's side; out-of-range values set the built-in default.
    static void SetTotalFuelSlots(int slots);
    static void SetFuelSlotRefillTime(int minutes);
    static void ApplyServerVariable(const std::string& name, const std::string& text);

    static void ResetFuelToDefaults();

    // True when the lower-cased scene name contains "mainmenu".
    static bool IsGarage(const std::string& sceneName);
};
