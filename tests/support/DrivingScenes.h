#pragma once
// The driving scenes the benchmarks time: test cars on the flat arena, cars on the test track,
// session cars through level triggers. Each owns the engine from construction to destruction.
#include <memory>
#include <vector>

namespace engine {
class ManualClock;
}
class AI4UlvekVehiclePhysics;
class CarControl;
class CarPhysicsController;
class GameSession;
class UlvekCarControl;

// Test cars on the flat arena, every car under the same script so they never meet; assisted
// cars add the session, the assists and presets, and switch a preset every second.
struct ArenaCars {
    std::shared_ptr<engine::ManualClock> clock;
    std::vector<UlvekCarControl*> cars;
    std::vector<CarPhysicsController*> presets;
    int step = 0;

    explicit ArenaCars(int count, bool assisted = false);
    ~ArenaCars();
    ArenaCars(const ArenaCars&) = delete;
    ArenaCars& operator=(const ArenaCars&) = delete;
    // One frame with exactly one physics step.
    void Step();
};

// Cars spread along "TestTrack": computer drivers or test cars under a script; drawn on the
// CPU or with drawing off.
struct TrackCars {
    std::shared_ptr<engine::ManualClock> clock;
    std::vector<UlvekCarControl*> scripted;
    std::vector<AI4UlvekVehiclePhysics*> drivers;
    int step = 0;

    TrackCars(int count, bool ai, bool drawn);
    ~TrackCars();
    TrackCars(const TrackCars&) = delete;
    TrackCars& operator=(const TrackCars&) = delete;
    void Step();
};

// The level's ground on a running engine: the layers, session content, car effects and level
// templates registered, the arena and the session objects built, drawing on or off, 0.02 s steps.
// The session the cars are made in.
GameSession* BuildLevelGround(bool drawn);

// Sixteen session cars circling on the arena, with or without 50 level triggers (portals,
// grass, toggles, NOS spawners in a 10 x 5 grid over their circles).
struct LevelCars {
    // What entered the trigger volumes, over every scene of the process.
    static long long entries;

    std::shared_ptr<engine::ManualClock> clock;
    GameSession* session = nullptr;
    std::vector<CarControl*> cars;

    LevelCars(bool triggers, bool drawn);
    ~LevelCars();
    LevelCars(const LevelCars&) = delete;
    LevelCars& operator=(const LevelCars&) = delete;
    // Frames of one physics step each.
    void Frames(int n);

private:
    void BuildTriggers();
};
