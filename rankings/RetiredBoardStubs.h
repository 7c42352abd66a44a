/*
 * Declares components that hold little state and pass nothing to each other. They are driven by
 * the engine's lifecycle calls or by press and click messages, and the nested structs describe the
 * score replies of the two highscore components.
 */
#pragma once
// Retired leaderboard components that older scenes may still carry: they keep their names and
// lifecycles so such scenes load, and only log.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GuiManager;
class Manager;

class MultiplayerLeaderboard : public engine::Behaviour {
public:
    MultiplayerLeaderboard();
    MultiplayerLeaderboard(const MultiplayerLeaderboard&) = default;
    engine::Ref<Manager> m;
    // Not owned; looked up afresh on each press, and left alone on release.
    GuiManager* gui = nullptr;
    void OnPress(bool pressed);
};

class GetDuneHighscore : public engine::Behaviour {
public:
    // One row of a score list, shared with GetRaceHighscore through its alias, so a change here
    // alters the race lists as well.
    struct GetScorePlayerDouble {
        std::string name;
        double score = 0.0;
        std::string guid;
        std::string country_code;
    };
    struct GetDuneResult {
        std::string error;
        std::vector<GetScorePlayerDouble> dune_scores;
    };

protected:
    void OnCreate() override;
    void OnStart() override;
};

class GetRaceHighscore : public engine::Behaviour {
public:
    using GetScorePlayerDouble = GetDuneHighscore::GetScorePlayerDouble;
    // Error text and two separate lists, where the dune reply has one.
    struct GetRaceResult {
        std::string error;
        std::vector<GetScorePlayerDouble> race_scores;
        std::vector<GetScorePlayerDouble> race2_scores;
    };

protected:
    void OnCreate() override;
    void OnStart() override;
};

class LoadStats : public engine::Behaviour {
public:
    LoadStats();
    LoadStats(const LoadStats&) = default;
    // Not owned; set on start and looked up again on a click only while it is still null.
    GuiManager* gui = nullptr;
    void OnClick();

protected:
    void OnStart() override;
};

class OpenAchievementTip : public engine::Behaviour {
public:
    OpenAchievementTip();
    OpenAchievementTip(const OpenAchievementTip&) = default;
    void OnClick();
};
