#pragma once
// The older room-setting panel's cyclers: each shows its value in its label, keeps it in the
// preference pref and, after a change, sends function to forward. A tap by the room's master
// steps to the next entry, wrapping. The difficulty, lap and player-count cyclers disable
// themselves when they start; the pro-mode switch removes itself when made.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/RoomCallbacks.h"

class UILabelDynamic;

namespace room_setting {
// The entry after the one named current, wrapping; -1 when none is named so.
int NextIndex(const std::vector<std::string>& names, const std::string& current);
} // namespace room_setting

class RoomSettingCycler : public engine::Behaviour {
public:
    engine::Ref<UILabelDynamic> label;
    std::string pref;
    engine::Ref<engine::GameObject> forward;
    std::string function;

    RoomSettingCycler();
    void OnClick();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    virtual std::vector<std::string> Names() const = 0;
    virtual void Store(int index) = 0;
    virtual void Selected(int previous, int index) { (void)previous, (void)index; }
    void Show(const std::string& text);
    std::string Shown() const;
    void Forward();
    // Waits until connected, then forwards once when this client is the master.
    engine::Routine ForwardWhenConnected();
    void LogAndDisable();
};

class multiplayer_changeModeButton : public RoomSettingCycler {
public:
    struct Mode {
        std::string name;
        engine::Ref<engine::GameObject> activate;
    };
    std::vector<Mode> modes;
    void SelectMode(const std::string& name);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    std::vector<std::string> Names() const override;
    void Store(int index) override;
    void Selected(int previous, int index) override;
};

class multiplayer_changeDifficultyButton : public RoomSettingCycler {
public:
    struct Difficulty {
        std::string name;
        engine::Ref<engine::GameObject> activate;
    };
    std::vector<Difficulty> difficulties;
    void SelectDifficulty(const std::string& name);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnStart() override;
    std::vector<std::string> Names() const override;
    void Store(int index) override;
    void Selected(int previous, int index) override;
};

// A cycler of numbers stored as an int preference (laps, player counts).
class RoomSettingNumberCycler : public RoomSettingCycler {
protected:
    RoomSettingNumberCycler(int stored) : storedDefault_(stored) {}
    virtual const std::vector<int>& Numbers() const = 0;
    void OnActivated() override;
    void OnStart() override;
    std::vector<std::string> Names() const override;
    void Store(int index) override;

private:
    int storedDefault_;
};

class multiplayer_changeLap : public RoomSettingNumberCycler {
public:
    std::vector<int> lapes;
    multiplayer_changeLap() : RoomSettingNumberCycler(1) {}

protected:
    const std::vector<int>& Numbers() const override { return lapes; }
};

class multiplayer_changeMaxPlayers : public RoomSettingNumberCycler {
public:
    std::vector<int> players;
    multiplayer_changeMaxPlayers() : RoomSettingNumberCycler(4) {}

protected:
    const std::vector<int>& Numbers() const override { return players; }
};
