#pragma once
// Menu tests: a fresh engine with the game's Debug output captured, fresh preferences and
// screen tree, the dialog templates, the shipped catalogues and a scripted random stream.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/Random.h"
#include "support/EngineFixture.h"

namespace engine {
class GameObject;
}

class ScriptedRandom : public engine::RandomStream {
public:
    std::deque<std::uint32_t> next;
    std::uint32_t NextUInt() override {
        if (next.empty()) return 0;
        const auto v = next.front();
        next.pop_front();
        return v;
    }
};

class MenusFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene of that name carrying a GuiManager.
    static void AddScene(const std::string& name);
    // Loads name now (as the next frame would).
    static void LoadNow(const std::string& name);
    static engine::GameObject* FindNamed(const std::string& name);
    static std::string ActiveScene();
    static void Tap(engine::GameObject* item);

    DebugLogCapture debugLog;
    ScriptedRandom random;
};
