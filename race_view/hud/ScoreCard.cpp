/*
 * Shows the score card and fills its team boards, the selected player's figures and, after the
 * game, the winner marks. Show selects the session's own player, sets the buttons and calls
 * Refresh, which has the session fill the boards, calls ShowStates and then reads the team scores
 * back from the boards' labels. A clicked row changes the selection through ShowStates, so later
 * refreshes keep that player until the card is shown again.
 */
#include "race_view/hud/ScoreCard.h"

#include <charconv>
#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/RankBoard.h"
#include "rankings/AdManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "startup/ScoreConfig.h"
#include "ui/UITextureDynamic.h"

engine::Ref<ScoreCard> ScoreCard::Instance;
bool ScoreCard::IsVisible = false;

namespace {
void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
std::string Times(int points) { return std::to_string(points) + "x"; }
} // namespace

// Messages are sent by name, as sendRestartGameRPC does below, so renaming one of these strings
// cuts off its senders.
ScoreCard::ScoreCard() {
    RegisterMessage("Show", &ScoreCard::Show);
    RegisterMessage("Hide", &ScoreCard::Hide);
    RegisterMessage("FreeNosAd", &ScoreCard::FreeNosAd);
    RegisterMessage("sendRestartGameRPC", &ScoreCard::sendRestartGameRPC);
}

void ScoreCard::OnCreate() { Instance = this; }

void ScoreCard::OnStart() {
    session = GameSession::Instance;
    Refresh();
}

// The flag is static and outlives the card, so it would stay true after the card is gone.
void ScoreCard::OnDestroyed() { IsVisible = false; }

void ScoreCard::Show() {
    IsVisible = true;
    if (gui) gui->SetActive(true);
    if (gui_back_camera) gui_back_camera->SetActive(true);
    if (!session) session = GameSession::Instance;
    const bool over = session && session->isGameOver;
    // Each showing starts from the own player again, whichever row was clicked before.
    selectedPlayer = session ? session->player : nullptr;
    if (exitButton) exitButton->SetActive(over);
    // The session can be dereferenced here because over is true only when there is one. Restart
    // and the nitro offer appear just at the end of an offline game that is not a full replay.
    const bool offlineEnd = over && !GameManager::IsFullReplay && !session->isOnline();
    if (freeNosButton) freeNosButton->SetActive(offlineEnd);
    if (restartButton) restartButton->SetActive(offlineEnd);
    Refresh();
}

void ScoreCard::Hide() {
    IsVisible = false;
    if (!session) session = GameSession::Instance;
    // After the game the card stays on screen; only the flag changes.
    if (session && session->isGameOver) return;
    if (gui) gui->SetActive(false);
    if (gui_back_camera) gui_back_camera->SetActive(false);
}

int ScoreCard::BoardScore(const RankBoard* board) {
    if (!board || !board->clubScore) return 0;
    const std::string& text = board->clubScore->text();
    int value = 0;
    // from_chars reports errors without throwing. The whole text must be one integer: "12" gives
    // 12, while "12x" or a number too big for int counts as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void ScoreCard::Refresh() {
    // Does nothing while the card is off screen, which is why Show activates gui before calling
    // this.
    if (!gui || !gui->activeInHierarchy() || !session) return;
    session->RefreshRankBoards(rankBoardRed.get(), rankBoardBlue.get());
    // A goal weight of zero ends the refresh with the boards filled but the figures and winner
    // marks untouched.
    if (ScoreConfig::Football_Goal_Count == 0) {
        Debug::LogError("Football_Goal_Count is zero ??????????");
        return;
    }
    ShowStates(selectedPlayer);
    if (NetworkRigidbody* car = session->rigidPlayer.get()) {
        SetText(hitCountOutOf.get(), "20x");
        SetText(aerialHitCountOutOf.get(), "20x");
        SetText(hitCount.get(), std::to_string(car->hitBallCount));
        SetText(aerialHitCount.get(), std::to_string(car->aerialHitBallCount));
    }
    RankBoard* red = rankBoardRed.get();
    RankBoard* blue = rankBoardBlue.get();
    if (!session->isGameOver) {
        // The marks are switched off while the game runs, so a mark from an earlier result does
        // not linger.
        for (RankBoard* board : {red, blue}) {
            if (board && board->winImage) board->winImage->SetEnabled(false);
        }
        return;
    }
    const int r = BoardScore(red);
    const int b = BoardScore(blue);
    // Both comparisons are strict, so a 2:2 draw lights neither mark.
    if (red && red->winImage) red->winImage->SetEnabled(r > b);
    if (blue && blue->winImage) blue->winImage->SetEnabled(b > r);
    if (collider) collider->SetEnabled(false);
    // The object found is kept, so later refreshes need no search by name.
    if (!hudMenu) hudMenu = engine::GameObject::Find("Anchor - HUD Menu");
    if (hudMenu) hudMenu->SetActive(false);
}

// Null clears the selection but leaves the figures last shown.
void ScoreCard::ShowStates(const std::shared_ptr<GameSessionPlayer>& player) {
    selectedPlayer = player;
    if (!player) return;
    const GameSessionPlayer& p = *player;
    // Goals are shown net: 3 goals with 1 shame goal read as 2.
    SetText(goal.get(), std::to_string(p.GoalCount - p.ShameGoalCount));
    SetText(goalOutOf.get(), Times(ScoreConfig::Football_Goal_Count));
    // Win, lose, draw and high show points already multiplied: 2 wins at 3 points read "6". The
    // other rows show the bare count beside its weight, such as "5x".
    SetText(win.get(), std::to_string(p.WinCount * ScoreConfig::Football_Win));
    SetText(lose.get(), std::to_string(p.LoseCount * ScoreConfig::Football_Lose));
    SetText(draw.get(), std::to_string(p.DrawCount * ScoreConfig::Football_Draw));
    SetText(high.get(), std::to_string(p.HighScoreCount * ScoreConfig::Football_Highest_Score));
    SetText(hattrick.get(), std::to_string(p.HattrickCount));
    SetText(hattrickOutOf.get(), Times(ScoreConfig::Football_Hattrick));
    SetText(saved.get(), std::to_string(p.SaveGoalCount));
    SetText(savedOutOf.get(), Times(ScoreConfig::Football_Save_Goal));
    SetText(shame.get(), std::to_string(p.ShameGoalCount));
    SetText(shameOutOf.get(), Times(ScoreConfig::Football_Shame_Goal));
    SetText(pool.get(), std::to_string(p.PoolShotCount));
    SetText(poolOutOf.get(), Times(ScoreConfig::Football_Pool_Shot_Goal));
    SetText(overtime.get(), std::to_string(p.OvertimeGoalCount));
    SetText(overtimeOutOf.get(), Times(ScoreConfig::Football_Overtime_Goal));
    SetText(longGoal.get(), std::to_string(p.LongGoalCount));
    SetText(longGoalOutOf.get(), Times(ScoreConfig::Football_Long_Goal));
}

void ScoreCard::FreeNosAd() {
    if (!GameManager::IsFullReplay) AdManager::ShowNosRewardAd();
}

void ScoreCard::sendRestartGameRPC() {
    // A full replay restarts on its own; otherwise the request goes to the "MAIN" object, and a
    // missing receiver there is not an error.
    if (GameManager::IsFullReplay) {
        GameManager::RestartFullReplay();
        return;
    }
    if (engine::GameObject* main = engine::GameObject::Find("MAIN")) {
        main->SendMessage("sendRestartGameRPC", engine::SendMessageOptions::DontRequireReceiver);
    }
}

void ScoreCard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rankBoardRed);
    map.Remap(rankBoardBlue);
    // The list holds the addresses of the members, so Remap changes the fields themselves and not
    // copies of them.
    for (auto* label : {&goal, &win, &lose, &draw, &high, &hattrick, &saved, &shame, &pool, &overtime, &longGoal,
                        &hitCount, &aerialHitCount, &goalOutOf, &hattrickOutOf, &savedOutOf, &shameOutOf, &poolOutOf,
                        &overtimeOutOf, &longGoalOutOf, &hitCountOutOf, &aerialHitCountOutOf}) {
        map.Remap(*label);
    }
    map.Remap(gui);
    map.Remap(gui_back_camera);
    map.Remap(collider);
    map.Remap(restartButton);
    map.Remap(exitButton);
    map.Remap(freeNosButton);
    map.Remap(saveReplay);
    map.Remap(allRows);
    map.Remap(session);
    map.Remap(hudMenu);
}
