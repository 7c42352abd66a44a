#pragma once
// Small components of the garage interface: the car arrows, the garage's online clients with
// the balance sync it asks for, and the switch that steps the interface aside while a screen
// is open over the garage.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
class UIPanel;
}
class GameData;
class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;

namespace content {

// Steps the garage carousel to the next shown car in its direction, wrapping at the ends.
class GarageCarArrow : public engine::Behaviour {
public:
    GarageCarArrow();

    engine::Ref<UIGridSelected> grid;
    int direction = 1;   // +1 next, -1 previous

    void OnClick();
    void RemapReferences(const engine::ReferenceMap& map) override;
};

// The garage's clients of the game's servers (store, inbox, competition) start once the
// start-up has the servers' configuration: an offline start sends nothing, and a start whose
// configuration came late gets them when it arrives. The competition client goes on its
// button with the button's rank and countdown labels.
class GarageOnlineClients : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> competitionButton;
    engine::Ref<UILabelDynamic> rankLabel;
    engine::Ref<UILabelDynamic> countdownLabel;
    engine::Ref<UITextureDynamic> competitionImage;

    bool started() const { return started_; }
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    void StartClients();
    bool started_ = false;
};

// Once the store client's first request is answered and the player has a token, asks the
// store for the balances, so the garage shows the server's coins and gems.
class GarageBalanceSync : public engine::Behaviour {
protected:
    void OnStart() override;

private:
    engine::Routine Sync();
};

// While a screen of the screen tree is open over the garage, the interface's own parts step
// aside: the objects are switched off and the panels faded out; they come back when the last
// screen closes.
class GarageInterfaceSwitch : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> hidden;   // switched off
    std::vector<engine::Ref<engine::UIPanel>> faded;       // alpha 0

    bool shown() const { return shown_; }
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    void Show(bool on);
    bool shown_ = true;
};

// Outside the interface: the garage opens with the rig's interface up, and the interface a
// screen hid comes back when the last screen over the garage closes.
class GarageInterfaceReturn : public engine::Behaviour {
protected:
    void OnFrame() override;

private:
    bool started_ = false;
    bool screensOpen_ = false;
};

} // namespace content
