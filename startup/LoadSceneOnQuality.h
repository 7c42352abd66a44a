#pragma once
// Adds whole scenes, chosen by the device-quality score once it is known.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class LoadSceneOnQuality : public engine::Behaviour {
public:
    struct QualityRange {
        std::vector<std::string> scenes;
        int Quality = 0;
    };
    std::vector<QualityRange> Ranges;

protected:
    void OnStart() override;

private:
    engine::Routine LoadWhenReady();
};
