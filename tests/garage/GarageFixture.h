#pragma once
// A garage test: fresh engine on a manual clock, game log captured, cleared prefs and
// statics, and helpers for catalogue entries and model resources.
#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace engine {
class GameObject;
}
class CarInformations;

class GarageFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An entry "car:<id>" under root/lineUp, configured while inactive and then enabled.
    CarInformations* Entry(const std::string& id, const std::string& asset, bool unlockAtStart = false,
                           bool defaultHidden = false);
    // A garage model resource "InGarage/<name>" with one mesh child "Body" (a tap button below it),
    // a "Startupobjects" child and a back plate anchor "NumplateBW".
    void Model(const std::string& name);
    // The garage scene object and its line-up, made anew (a scene load destroys them).
    void MakeGarageRoot();

    std::unique_ptr<DebugLogCapture> debugLog;
    engine::GameObject* root = nullptr;     // stands for the garage scene object
    engine::GameObject* lineUp = nullptr;   // the line-up under it
    std::vector<std::string> models;
};
