#pragma once
// Keeps the high-detail objects above a quality score, else the standard ones.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SetQuality : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> hdObjects;
    std::vector<engine::Ref<engine::GameObject>> sdObjects;
    int quality = 50;

    void setQuality();

protected:
    void OnStart() override { setQuality(); }
};
