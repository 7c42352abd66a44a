#pragma once
// The garage's fuel and level displays. The fuel display shows "units/total" with a bar, counts
// down to the next unit the waiting time brings back, marks a missing inbox connection and
// opens the refill popup (or the tank-is-full dialog) when tapped. The level display shows the
// whole level and the progress in it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class GameData;
class progressBarGUI;
class UITextureDynamic;

class PlayerFuelInfo : public engine::Behaviour {
public:
    PlayerFuelInfo();
    PlayerFuelInfo(const PlayerFuelInfo& other);

    engine::Ref<engine::UILabel> fuel;
    engine::Ref<progressBarGUI> progress;
    engine::Ref<engine::UILabel> TimeLeftForNextSlot;
    engine::Ref<engine::UILabel> offline;
    engine::Ref<UITextureDynamic> timeIcon;
    GameData* Current = nullptr;   // checked against the live profile before each use
    double nextSlotTime = 0.0;     // seconds from the last sync to the next unit
    float elapsed = 0.0f;
    bool timer = false;
    float debugTime = 0.0f;        // minutes the clock is moved ahead, for testing

    void Calculate();
    void refreshGUI();
    // Local OLE-automation date, debugTime minutes ahead when set.
    double GetNow() const;
    void OnClick();
    void OnFuelChanged();
    // The garage's message when the signed-in profile changed.
    void OnUserDataChanged();

    void debugAddFuel_0();
    void debugAddFuel_0_1();
    void debugAddFuel_1();
    void debugDetuctFuel_1();
    void debugDetuctFuel_5();

    // The countdown's text: whole minutes, " : ", whole seconds, unpadded.
    static std::string CountdownText(double remainingSeconds);
    // Seconds until the next unit for a fuel value and a refill time in minutes (single precision).
    static float NextSlotSeconds(float fuel, int refillMinutes);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    engine::Routine WaitForProfile();
    GameData* Live();
    void Follow(GameData* profile);
    void AddFuel(float amount);
    void ShowClock(bool on);
    GameData* followed_ = nullptr;
    engine::EventToken fuelChanged_;
};

class PlayerLevelInfo : public engine::Behaviour {
public:
    PlayerLevelInfo();
    PlayerLevelInfo(const PlayerLevelInfo& other);

    engine::Ref<engine::UILabel> level;
    engine::Ref<progressBarGUI> progress;
    GameData* Current = nullptr;

    void Calculate();
    void OnLevelChanged();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine WaitForProfile();
    void Follow(GameData* profile);
    GameData* followed_ = nullptr;
    engine::EventToken levelChanged_;
};
