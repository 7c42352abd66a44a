/*
 * Binds two displays to the current profile and repaints them when it changes. Each starts a
 * routine that polls once a second until a usable profile exists, then subscribes to that
 * profile's change event and calculates its texts and bar. The fuel display also measures the time
 * to its next unit once per Calculate, and OnFrame turns that into a countdown against the last
 * sync time. Its profile pointer is raw, so Live checks it against GameData::Current before use.
 * Subscriptions are dropped on deactivation and renewed on activation.
 */
#include "profile/PlayerFuelInfo.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "profile/GameData.h"
#include "profile/ProfileClock.h"
#include "race_view/hud/progressBarGUI.h"
#include "social/InboxManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Clock tints: full white while the inbox connection is alive, half grey while it isn't.
const engine::Color kClockOn{1.0f, 1.0f, 1.0f, 1.0f}, kClockOff{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

// ---- PlayerFuelInfo

PlayerFuelInfo::PlayerFuelInfo() {
    // Messages are bound by text, so renaming a method means keeping these strings, and whatever
    // sends them, in step. The copy constructor repeats the list.
    RegisterMessage("OnClick", &PlayerFuelInfo::OnClick);
    RegisterMessage("OnUserDataChanged", &PlayerFuelInfo::OnUserDataChanged);
    RegisterMessage("debugAddFuel_0", &PlayerFuelInfo::debugAddFuel_0);
    RegisterMessage("debugAddFuel_0_1", &PlayerFuelInfo::debugAddFuel_0_1);
    RegisterMessage("debugAddFuel_1", &PlayerFuelInfo::debugAddFuel_1);
    RegisterMessage("debugDetuctFuel_1", &PlayerFuelInfo::debugDetuctFuel_1);
    RegisterMessage("debugDetuctFuel_5", &PlayerFuelInfo::debugDetuctFuel_5);
}

// Copies the widget references and debugTime only. Current, the countdown state and the
// subscription start at their defaults, so a copy has to bind to a profile itself.
PlayerFuelInfo::PlayerFuelInfo(const PlayerFuelInfo& other)
    : engine::Behaviour(other), fuel(other.fuel), progress(other.progress), TimeLeftForNextSlot(other.TimeLeftForNextSlot),
      offline(other.offline), timeIcon(other.timeIcon), debugTime(other.debugTime) {
    RegisterMessage("OnClick", &PlayerFuelInfo::OnClick);
    RegisterMessage("OnUserDataChanged", &PlayerFuelInfo::OnUserDataChanged);
    RegisterMessage("debugAddFuel_0", &PlayerFuelInfo::debugAddFuel_0);
    RegisterMessage("debugAddFuel_0_1", &PlayerFuelInfo::debugAddFuel_0_1);
    RegisterMessage("debugAddFuel_1", &PlayerFuelInfo::debugAddFuel_1);
    RegisterMessage("debugDetuctFuel_1", &PlayerFuelInfo::debugDetuctFuel_1);
    RegisterMessage("debugDetuctFuel_5", &PlayerFuelInfo::debugDetuctFuel_5);
}

void PlayerFuelInfo::OnStart() { StartRoutine(WaitForProfile()); }

// The profile is fetched again after each wait, since it may appear or be replaced meanwhile. A
// LastSyncTime of zero means there is no base for the countdown yet, so such a profile is not
// accepted.
engine::Routine PlayerFuelInfo::WaitForProfile() {
    for (;;) {
        GameData* profile = GameData::Current();
        if (profile && profile->LastSyncTime > 0.0) {
            Current = profile;
            Follow(profile);
            Calculate();
            co_return;
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

// Compares addresses only, so a replaced profile is never dereferenced. After a switch it returns
// null and the countdown stops, until OnUserDataChanged binds the new profile.
GameData* PlayerFuelInfo::Live() {
    // A profile switched since: the shown one is gone with it.
    if (Current && Current != GameData::Current()) {
        Current = nullptr;
        timer = false;
        fuelChanged_ = {};
        followed_ = nullptr;
    }
    return Current;
}

// Keeps at most one subscription: a repeat call for the followed profile returns early, and a new
// profile replaces the old token first. The handler captures a Ref and tests it, so an event does
// nothing once the display is gone.
void PlayerFuelInfo::Follow(GameData* profile) {
    if (profile == followed_ && fuelChanged_) return;
    followed_ = profile;
    fuelChanged_ = {};
    if (!profile) return;
    engine::Ref<PlayerFuelInfo> self(this);
    fuelChanged_ = profile->OnFuelChanged.Subscribe([self](GameData*, GameData::EventData) {
        if (self) self->OnFuelChanged();
    });
}

void PlayerFuelInfo::OnActivated() {
    if (Current) Follow(Current);
}

// Clearing both fields makes the next Follow subscribe afresh. Current is kept, because
// OnActivated uses it to know what to follow.
void PlayerFuelInfo::OnDeactivated() {
    fuelChanged_ = {};
    followed_ = nullptr;
}

void PlayerFuelInfo::OnUserDataChanged() {
    GameData* profile = GameData::Current();
    if (!profile || profile->LastSyncTime <= 0.0) return;
    // Must be set before Calculate, which goes through Live and would otherwise find the old
    // profile or none.
    Current = profile;
    Follow(profile);
    Calculate();
}

void PlayerFuelInfo::OnFuelChanged() { Calculate(); }

// The fraction of a unit already refilled shortens the wait. With 3.25 units and a refill of 10
// minutes, 0.75 * 10 * 60 gives 450 seconds; a whole number of units gives the full 600.
float PlayerFuelInfo::NextSlotSeconds(float units, int refillMinutes) {
    const float fraction = units - std::trunc(units);
    return (1.0f - fraction) * static_cast<float>(refillMinutes) * 60.0f;
}

// Fractions of a second are cut off and minutes are not folded into hours: 125.9 gives "2 : 5" and
// 3700 gives "61 : 40".
std::string PlayerFuelInfo::CountdownText(double remaining) {
    const auto seconds = static_cast<long long>(remaining);
    return std::to_string(seconds / 60) + " : " + std::to_string(seconds % 60);
}

void PlayerFuelInfo::refreshGUI() {
    GameData* profile = Live();
    if (!profile) return;
    const int total = NetworkChecker::TotalFuelSlots();
    // The bar takes a whole percentage of the exact fuel while the label shows whole units: 3.75
    // of 15 gives 25 and "3/15".
    if (progress) progress->progress = static_cast<int>(profile->Fuel / static_cast<float>(total) * 100.0f);
    if (fuel) fuel->SetText(std::to_string(static_cast<int>(profile->Fuel)) + "/" + std::to_string(total));
}

void PlayerFuelInfo::ShowClock(bool on) {
    // The state is compared first so that SetActive runs only on a real change, as OnFrame asks
    // for this every second.
    if (timeIcon && timeIcon->gameObject()->activeSelf() != on) timeIcon->gameObject()->SetActive(on);
}

void PlayerFuelInfo::Calculate() {
    GameData* profile = Live();
    if (!profile) {
        Debug::LogError("Current is null");
        return;
    }
    refreshGUI();
    const float fraction = profile->Fuel - std::trunc(profile->Fuel);
    const int refill = NetworkChecker::FuelSlotRefillTime();
    // Stays fixed until the next Calculate; OnFrame subtracts the time passed since the sync
    // instead of counting this value down.
    nextSlotTime = NextSlotSeconds(profile->Fuel, refill);
    Debug::Log("nextSlotTime recharge : " + ProfileClock::FloatText(static_cast<float>(nextSlotTime)) + " fuel : " +
               ProfileClock::FloatText(profile->Fuel) + ", postDecimal : " + ProfileClock::FloatText(fraction) +
               ", refill : " + std::to_string(refill));
    const int units = static_cast<int>(profile->Fuel);
    const int total = NetworkChecker::TotalFuelSlots();
    if (units >= total) {
        if (TimeLeftForNextSlot) TimeLeftForNextSlot->SetText("");
        ShowClock(false);
    }
    // Hidden for now; while the timer runs, OnFrame shows it again within about a second if the
    // inbox is not alive.
    if (offline) offline->gameObject()->SetActive(false);
    timer = nextSlotTime > 1.0 && units != total;
}

// An OLE date counts in days, so the minutes are converted: a debugTime of 720 adds 0.5. Zero or a
// negative value leaves the clock alone.
double PlayerFuelInfo::GetNow() const {
    const double now = ProfileClock::LocalNowOle();
    return debugTime > 0.0f ? now + static_cast<double>(debugTime) * 60.0 / kSecondsPerDay : now;
}

void PlayerFuelInfo::OnFrame() {
    GameData* profile = Live();
    if (!timer || !profile || profile->LastSyncTime <= 0.0) return;
    // Frames are gathered so that the labels are refreshed about once a second.
    elapsed += engine::Time::deltaTime();
    if (elapsed < 1.0f) return;
    elapsed = 0.0f;
    const InboxManager* inbox = InboxManager::instance();
    // The timer flag is left on here, so the countdown resumes by itself when the inbox is alive
    // again.
    if (!inbox || !inbox->IsAlive()) {
        if (offline) offline->gameObject()->SetActive(true);
        if (TimeLeftForNextSlot) TimeLeftForNextSlot->SetText("");
        if (timeIcon) timeIcon->SetTextureColor(kClockOff);
        return;
    }
    if (timeIcon) timeIcon->SetTextureColor(kClockOn);
    if (offline) offline->gameObject()->SetActive(false);
    // Worked out from the clock each time, so slow or skipped frames cause no drift. With
    // nextSlotTime 450 and a sync 120 seconds ago, 330 remain, shown as "5 : 30".
    const double remaining = nextSlotTime - ProfileClock::SecondsBetween(profile->LastSyncTime, GetNow());
    if (remaining > 0.0) {
        if (TimeLeftForNextSlot) TimeLeftForNextSlot->SetText(CountdownText(remaining));
        ShowClock(true);
        return;
    }
    // The wait is over, but the unit is not added here: the profile is called with a zero amount.
    // The timer stays on, so the call repeats each second until the profile's sync time or a new
    // Calculate changes the result.
    AddFuel(0.0f);
}

void PlayerFuelInfo::OnClick() {
    GameData* profile = Live();
    if (!profile) return;
    // The tank's size is the server's: a tank of 15 holding 12 still takes a refill.
    if (profile->Fuel < static_cast<float>(NetworkChecker::TotalFuelSlots()))
        GuiManager::SetGui(GuiManager::ShowFuelRefill(gameObject()), "");
    else
        GuiManager::SetGui(GuiManager::ShowFuelFull(gameObject()), "");
}

// Shared by the countdown and the debug messages; without a current profile the amount is dropped.
void PlayerFuelInfo::AddFuel(float amount) {
    if (GameData* profile = Live()) profile->addFuel(amount);
}

void PlayerFuelInfo::debugAddFuel_0() { AddFuel(0.0f); }
void PlayerFuelInfo::debugAddFuel_0_1() { AddFuel(0.1f); }
void PlayerFuelInfo::debugAddFuel_1() { AddFuel(1.0f); }
void PlayerFuelInfo::debugDetuctFuel_1() { AddFuel(-1.0f); }
void PlayerFuelInfo::debugDetuctFuel_5() { AddFuel(-5.0f); }

// A new widget reference has to be added here and to the copy constructor's list.
void PlayerFuelInfo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fuel);
    map.Remap(progress);
    map.Remap(TimeLeftForNextSlot);
    map.Remap(offline);
    map.Remap(timeIcon);
}

// ---- PlayerLevelInfo

PlayerLevelInfo::PlayerLevelInfo() { RegisterMessage("OnLevelChanged", &PlayerLevelInfo::OnLevelChanged); }

PlayerLevelInfo::PlayerLevelInfo(const PlayerLevelInfo& other)
    : engine::Behaviour(other), level(other.level), progress(other.progress) {
    RegisterMessage("OnLevelChanged", &PlayerLevelInfo::OnLevelChanged);
}

void PlayerLevelInfo::OnStart() { StartRoutine(WaitForProfile()); }

// Unlike the fuel display, any current profile will do, since the level needs no sync time.
engine::Routine PlayerLevelInfo::WaitForProfile() {
    while (!GameData::Current()) co_await engine::WaitForSeconds(1.0f);
    Current = GameData::Current();
    Follow(Current);
    Calculate();
}

// Same single-subscription rule as the fuel display's Follow.
void PlayerLevelInfo::Follow(GameData* profile) {
    if (profile == followed_ && levelChanged_) return;
    followed_ = profile;
    levelChanged_ = {};
    if (!profile) return;
    engine::Ref<PlayerLevelInfo> self(this);
    levelChanged_ = profile->OnLevelChanged.Subscribe([self](GameData*, GameData::EventData) {
        if (self) self->OnLevelChanged();
    });
}

void PlayerLevelInfo::OnActivated() {
    if (Current) Follow(Current);
}

void PlayerLevelInfo::OnDeactivated() {
    levelChanged_ = {};
    followed_ = nullptr;
}

void PlayerLevelInfo::OnLevelChanged() { Calculate(); }

void PlayerLevelInfo::Calculate() {
    // Reads the live profile rather than Current, so a profile switched since binding is not
    // reached through the old pointer.
    GameData* profile = GameData::Current();
    if (!profile) return;
    if (level) level->SetText(std::to_string(GameData::ShownLevel(profile->Level)));
    if (progress) progress->progress = GameData::ShownLevelPercent(profile->Level);
}

void PlayerLevelInfo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(level);
    map.Remap(progress);
}
