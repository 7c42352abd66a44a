#pragma once
// The soccer quick match: the quick match's search with a fuel and device check before it,
// a solo soccer match when offline, and rooms of the three-against-three size.
#include "engine/Event.h"
#include "multiplayer/QuickPlaySearch.h"

class MultiplayerSoccerPlay : public QuickPlaySearch {
public:
    static const QuickPlayRules kRules;
    void OnClick();
    engine::Routine _OnClick();
    void OnlineWarningOKPressed();
    void Load();
    void GoSoloMode();
    void goSinglePlayer();
    void goTracksSelection();
    // The arena became available while the entry waited for it: the match loads.
    void OnBuyArena();

protected:
    const QuickPlayRules& Rules() const override { return kRules; }
    void OnCreate() override;

private:
    void SignInThenLoad();
    engine::EventToken arenaWait;   // held while the entry waits for the arena
};
