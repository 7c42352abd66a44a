/*
 * Holds the lock state and catalogue data of a track item and stores the chosen track in the
 * preferences. The lock is worked out on activation, provided the component is enabled, which
 * OnCreate and OnStart both turn off. A tap loads the catalogue data if it is not there yet and
 * then writes the choice.
 */
#include "menus/LevelInformation.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {
constexpr const char* kPrepareToDelete = "prepare to delete. should i keep this ";
}

LevelInformation::LevelInformation() {
    RegisterMessage("OnClick", &LevelInformation::OnClick);
    RegisterMessage("OnSelectItem", &LevelInformation::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &LevelInformation::OnUnSelectItem);
}

void LevelInformation::OnCreate() {
    Debug::LogError(kPrepareToDelete);
    SetEnabled(false);
}

void LevelInformation::OnStart() {
    Debug::LogError(kPrepareToDelete);
    SetEnabled(false);
}

void LevelInformation::OnActivated() {
    if (enabled() && checkForUnlockFromPref) doUnlocking();
}

void LevelInformation::loadLevelInfoData() {
    const auto found = TrackListData::GetDataAt(trackIndex);
    if (!found) {
        Debug::LogWarning("cars index is worng ");
        // An index outside the catalogue leaves any data loaded earlier in place.
        return;
    }
    data = found;
}

void LevelInformation::doUnlocking() {
    if (unlockAtStart) {
        isLocked = false;
        PlayerPrefsWrapper::SetString(LockKey(name), "false");
    } else {
        // A track with no stored entry counts as locked, and any text other than "true" counts as
        // unlocked. A track named "Curve" is looked up under "Curve_locked_status".
        isLocked = PlayerPrefsWrapper::GetString(LockKey(name), "true") == "true";
    }
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* child = transform()->GetChild(i);
        if (child->gameObject()->name() == "LockLabel") {
            isLockedLabelObject = child->gameObject();
            break;
        }
    }
    if (isLockedLabelObject) isLockedLabelObject->SetActive(isLocked);
}

void LevelInformation::OnClick() {
    if (!data || data->name.empty()) loadLevelInfoData();
    // If the catalogue gives no name either, nothing is written and the earlier choice stands.
    if (!data || data->name.empty()) return;
    PlayerPrefsWrapper::SetString(key, data->name);
    PlayerPrefsWrapper::SetInt("multiplayerMaxPlayers", data->maxPlayers);
}

void LevelInformation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(isLockedLabelObject); }
