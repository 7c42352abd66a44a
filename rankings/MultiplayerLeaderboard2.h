#pragma once
// The leaderboards button: opens "DriftKingBoard" in a garage and "DriftKingBoard_ingame" in a
// race, once, behind the small waiting indicator, and holds the garage camera's orbit.
#include <string>

#include "engine/Behaviour.h"

class MultiplayerLeaderboard2 : public engine::Behaviour {
public:
    static constexpr float kIndicatorSeconds = 10.0f;
    static constexpr float kDelaySeconds = 0.2f;
    static constexpr float kHoldCameraSeconds = 1000.0f;

    MultiplayerLeaderboard2();
    MultiplayerLeaderboard2(const MultiplayerLeaderboard2&) = default;

    // The board's screen name for the active scene.
    static std::string ScreenName();
    void OnClick();
    engine::Routine _LoadGui(std::string name);
};
