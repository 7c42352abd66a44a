#pragma once
// A headless offline two-against-two match on "SoccerDrift" on its own engine: fresh
// preferences and data folder, nothing drawn, the wall clock fixed, the random stream
// seeded, a 0.02 s step a frame. The local car gets a soccer driver and the input relay is
// off, so four computer drivers play.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Time.h"
#include "support/TempDir.h"

class GameSession;

class SoccerMatch {
public:
    static constexpr double kStep = 0.02;

    explicit SoccerMatch(int seed);
    ~SoccerMatch();
    SoccerMatch(const SoccerMatch&) = delete;
    SoccerMatch& operator=(const SoccerMatch&) = delete;

    // Loads the scene and runs the set-up until the local car exists, drives it, then starts
    // the session (the intro skipped). False when the set-up never finished.
    bool Start(int frameLimit = 600);
    void Step(int frames = 1);
    // Frames until the game is over or the limit passes; whether it is over.
    bool RunToGameOver(int frameLimit);

    // The action log as the replay file image.
    std::vector<std::uint8_t> Image() const;

    GameSession* session = nullptr;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<TempDir> data;
    long long frames = 0;
};
