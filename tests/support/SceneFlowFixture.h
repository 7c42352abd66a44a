#pragma once
// Scene-flow tests: the scene-flow content and dialog templates, plain test scenes ("TestA",
// "TestB", "X") each with a GuiManager, a garage, fresh preferences and every
// class-wide value of the menu manager, commands, loaders and shutter at its default.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
class GameObject;
}

class SceneFlowFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static void ResetSceneFlowState();
    // Loads name now (as the next frame would).
    static void LoadNow(const std::string& name);
    // The menu manager made from its template, after its first frame.
    class Manager* StartManager();
    // Live objects of loaded scenes with that exact name (inactive ones too).
    static int CountNamed(const std::string& name);
    static std::string ActiveScene();
    // Frames of 1/60 s until done holds; false when it does not within seconds.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0);

    std::vector<std::string> loadedScenes;   // every scene loaded since SetUp, in order

private:
    engine::EventToken loadedToken_;
    bool debugWasOn_ = false;
};
