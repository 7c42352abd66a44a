#pragma once
// The test level on a fresh engine: the arena, "MAIN" with the session and its input relay,
// and every level object; frames of 0.02 s with one physics step each.
#include <string>

#include "engine/Vector3.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

class GameSession;
class NetworkRigidbody;
namespace engine { class GameObject; }

class LevelFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    void StepSeconds(double seconds) { RunSeconds(seconds, 0.02); }
    // A session car through the recorded creation; mine makes it the player's car.
    NetworkRigidbody* MakeCar(int carId, bool mine, engine::Vector3 at);
    // The level object of that name (under "TestLevel").
    engine::GameObject* Level(const std::string& path) const;
    // Live objects whose name starts with the prefix.
    static int CountNamed(const std::string& prefix);

    DebugLogCapture debugLog;
    GameSession* session = nullptr;
};
