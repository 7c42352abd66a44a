#pragma once
// The free-roam join: one press into an online room without match rules, room type "Free".
#include "multiplayer/QuickPlaySearch.h"

class MultiplayerFreePlay : public QuickPlaySearch {
public:
    static const QuickPlayRules kRules;
    void OnClick() { EntryClick(); }

protected:
    const QuickPlayRules& Rules() const override { return kRules; }
};
