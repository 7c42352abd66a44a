#pragma once
// The results card of a match: two team boards, the statistics of a selected player with the
// points each is worth, its panel, camera and click blocker, the HUD menu it covers at game
// over, and its buttons.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
class GameSessionPlayer;
class RankBoard;
class RankItem;
namespace engine {
class Collider;
class UILabel;
} // namespace engine

class ScoreCard : public engine::Behaviour {
public:
    ScoreCard();

    static engine::Ref<ScoreCard> Instance;
    static bool IsVisible;

    engine::Ref<RankBoard> rankBoardRed, rankBoardBlue;
    engine::Ref<engine::UILabel> goal, win, lose, draw, high, hattrick, saved, shame, pool, overtime, longGoal, hitCount,
        aerialHitCount;
    engine::Ref<engine::UILabel> goalOutOf, hattrickOutOf, savedOutOf, shameOutOf, poolOutOf, overtimeOutOf,
        longGoalOutOf, hitCountOutOf, aerialHitCountOutOf;
    engine::Ref<engine::GameObject> gui;
    engine::Ref<engine::GameObject> gui_back_camera;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> restartButton, exitButton, freeNosButton, saveReplay;
    std::vector<engine::Ref<RankItem>> allRows;
    engine::Ref<GameSession> session;
    engine::Ref<engine::GameObject> hudMenu;   // "Anchor - HUD Menu" when not set
    std::shared_ptr<GameSessionPlayer> selectedPlayer;

    void Show();
    // Keeps the card up while the match is over.
    void Hide();
    void Refresh();
    void ShowStates(const std::shared_ptr<GameSessionPlayer>& player);
    void FreeNosAd();
    void sendRestartGameRPC();
    // A board's score text as a number; text that is no number counts 0.
    static int BoardScore(const RankBoard* board);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
