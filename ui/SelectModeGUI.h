#pragma once
// The mode buttons of a mode page, listed for the menus.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

#include "menus/ModeButton.h"

class SelectModeGUI : public engine::Behaviour {
public:
    std::vector<engine::Ref<ModeButton>> Moodes;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(Moodes); }
};
