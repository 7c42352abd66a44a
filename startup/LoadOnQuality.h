#pragma once
// Adds objects made from resources, chosen by the device-quality score once it is known.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class LoadOnQuality : public engine::Behaviour {
public:
    struct QualityRange {
        std::vector<std::string> resources;
        int Quality = 0;
    };
    std::vector<QualityRange> Ranges;

protected:
    void OnStart() override;

private:
    engine::Routine LoadWhenReady();
};
