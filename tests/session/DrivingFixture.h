#pragma once
// A driving scene on the flat test arena, on a 0.02 s physics step: "MAIN" with its session
// and set-ups, the markers, the camera rig and the HUD; fresh preferences and profile; the
// random stream scripted.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class DrivingRandom : public engine::RandomStream {
public:
    std::deque<std::uint32_t> next;
    std::uint32_t otherwise = 0;   // once the script has run out
    std::uint32_t NextUInt() override {
        if (next.empty()) return otherwise;
        const auto v = next.front();
        next.pop_front();
        return v;
    }
};

class DrivingFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the menus' mode ("free", "time", ...) and builds the scene; nothing runs yet.
    void Build(const std::string& modeName);
    // Loads "SoccerDrift" in the mode, skips the intro fly-by and runs until the session's logic
    // has started with the player's car and the ball; whether it did.
    bool StartSoccerArena(const std::string& modeName);
    // One frame with exactly one physics step.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    // Frames until the predicate holds or the limit passes; whether it held.
    bool StepUntil(const std::function<bool()>& done, int limit = 2000);
    std::vector<std::uint16_t> Types() const;
    // The log without the state, nitro and ball-hit records.
    std::vector<std::uint16_t> FlowTypes() const;
    std::vector<std::int32_t> Counts() const;
    static float ProfileFuel();
    static void SetProfileFuel(float fuel);

    GameSession* session = nullptr;
    DrivingRandom random;
};
