#pragma once
// The quick match: one press puts the player into a running room of the same version, a
// local-network one first, else one the room service picks, else a room of its own.
#include "multiplayer/QuickPlaySearch.h"

class MultiplayerQuickPlay : public QuickPlaySearch {
public:
    static const QuickPlayRules kRules;
    void OnClick() { EntryClick(); }

protected:
    const QuickPlayRules& Rules() const override { return kRules; }
};
