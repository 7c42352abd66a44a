/*
 * Ownership and selection are not held in the object but in the player preferences: ownership as 0
 * or 1 under the livery's unique id, selection as the livery id under one key per car. Storing a
 * new selection therefore replaces the car's previous one without touching that livery.
 */
#include "garage/Livery.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/Asset.h"
#include "garage/LiveryManager.h"

Livery* Livery::SelectedLivery = nullptr;

bool Livery::Purchased() const { return Free() || PlayerPrefsWrapper::GetInt(uniqueId(), 0) == 1; }

void Livery::SetPurchased(bool value) { PlayerPrefsWrapper::SetInt(uniqueId(), value ? 1 : 0); }

bool Livery::Selected() const {
    LiveryManager* manager = LiveryManager::Instance.get();
    // With nothing stored for the car its default livery counts as selected, and without a manager
    // that default is "basic".
    const std::string fallback = manager ? manager->GetDefault(carId) : "basic";
    return PlayerPrefsWrapper::GetString(carId + "_livery", fallback) == id;
}

void Livery::SetSelected() {
    SelectedLivery = this;
    PlayerPrefsWrapper::SetString(carId + "_livery", id);
}

std::string Livery::decalData() const { return decal ? decal->text() : ""; }

std::string Livery::ToString() const {
    return "carId " + carId + ", Liveryid " + id + ", displayName " + displayName + ", upgrade level " +
           std::to_string(upgradeLevel) + " ,decalFile " + (decal ? decalName : std::string("No decal"));
}

// Parts "a" and "b" give "a_b", a lone "a" gives "a_", and parts after the second are ignored.
std::string Livery::GenerateUniqueId(const std::vector<std::string>& parts) {
    if (parts.size() < 2) return parts.empty() ? "" : parts[0] + "_";
    return parts[0] + "_" + parts[1];
}
