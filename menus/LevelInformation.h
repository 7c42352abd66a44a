#pragma once
// A career or track item: knows its catalogue track, shows its lock label and stores the
// chosen track on a tap.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "menus/TrackListData.h"

class LevelInformation : public engine::Behaviour {
public:
    LevelInformation();
    LevelInformation(const LevelInformation&) = default;

    std::string name;
    float time = 60.0f;
    int maxPlayers = 0;
    bool isLocked = true;
    bool unlockAtStart = false;
    engine::Ref<engine::GameObject> isLockedLabelObject;
    bool checkForUnlockFromPref = true;
    std::string key = "gameTrack";
    bool clearPrefsOnStart = false;
    int trackIndex = 0;
    std::optional<TrackData> data;

    static std::string LockKey(const std::string& trackName) { return trackName + "_locked_status"; }

    void loadLevelInfoData();
    void doUnlocking();
    void OnClick();
    void OnSelectItem() {}
    void OnUnSelectItem() {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
