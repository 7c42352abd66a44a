#pragma once
// The career list: one item per catalogue track, built from the track's item template.
#include <string>

#include "engine/Behaviour.h"

class LoadTracks : public engine::Behaviour {
public:
    std::string trackFile = "tracksList";

protected:
    void OnStart() override;
};
