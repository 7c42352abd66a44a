#pragma once
// The results card of a match: its panel, camera and click blocker, the HUD menu it covers,
// and the two team boards. So far opening and closing; the hud topic fills the rows.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
class RankBoard;
namespace engine { class Collider; }

class ScoreCard : public engine::Behaviour {
public:
    static engine::Ref<ScoreCard> Instance;
    static bool IsVisible;

    engine::Ref<RankBoard> rankBoardRed, rankBoardBlue;
    engine::Ref<engine::GameObject> gui;
    engine::Ref<engine::GameObject> gui_back_camera;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> restartButton, exitButton, freeNosButton, saveReplay;
    engine::Ref<GameSession> session;
    engine::Ref<engine::GameObject> hudMenu;   // "Anchor - HUD Menu" when not set

    void Show();
    // Keeps the card up while the match is over.
    void Hide();
    void Refresh() {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};
