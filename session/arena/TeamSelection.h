#pragma once
// The team-choice screen of an online match: both rank boards, a red and a blue join button,
// the join countdown, and the re-apply of the choice until the room confirms it.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/FootballTeam.h"

class GameSession;
class RankBoard;
namespace engine { class GameObject; class UILabel; }

class TeamSelection : public engine::Behaviour {
public:
    TeamSelection();
    static engine::Ref<TeamSelection> Instance;

    engine::Ref<RankBoard> rankBoardRed, rankBoardBlue;
    engine::Ref<engine::GameObject> blueTeamButton, redTeamButton, backButton, progress;
    float progressTime = 0.0f;
    std::int32_t TimeToJoin = 15;
    engine::Ref<engine::UILabel> timeToJoinLabel;
    bool joinBluePressed = false, joinRedPressed = false;
    FootballTeam selectedTeam = FootballTeam::None;
    engine::Ref<engine::GameObject> _1v1, _2v2, _3v3, ctf;
    float checkElapsed = 0.0f, refreshElapsed = 0.0f, timeToJoinElapsed = 0.0f;
    bool autoJoinDone = false;
    engine::Ref<GameSession> session;

    // The session's initialisation opens the screen for its match.
    void Initialize(GameSession* owner);
    void JoinRedClicked();
    void JoinBlueClicked();
    void BackButtonClicked();
    void Refresh();
    void HandleAutoJoinTeam();
    void joinLessTeam();
    void resume();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;

private:
    void Join(FootballTeam team);
    void Hide();
    void ReapplyChoice(float dt);
    void CheckState();
    void CountDown(float dt);
    void ShowFormatPanel();
};
