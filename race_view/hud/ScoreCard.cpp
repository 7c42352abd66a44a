#include "race_view/hud/ScoreCard.h"

#include "engine/GameObject.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"

engine::Ref<ScoreCard> ScoreCard::Instance;
bool ScoreCard::IsVisible = false;

void ScoreCard::OnCreate() {
    Instance = this;
    if (!hudMenu) hudMenu = engine::GameObject::Find("Anchor - HUD Menu");
}

void ScoreCard::OnStart() {
    session = GameSession::Instance;
    Refresh();
}

void ScoreCard::OnDestroyed() { IsVisible = false; }

void ScoreCard::Show() {
    IsVisible = true;
    if (gui) gui->SetActive(true);
    if (gui_back_camera) gui_back_camera->SetActive(true);
    if (!session) session = GameSession::Instance;
    const bool over = session && session->isGameOver;
    if (exitButton) exitButton->SetActive(over);
    const bool offlineEnd = over && !GameManager::IsFullReplay && !session->isOnline();
    if (freeNosButton) freeNosButton->SetActive(offlineEnd);
    if (restartButton) restartButton->SetActive(offlineEnd);
    Refresh();
}

void ScoreCard::Hide() {
    IsVisible = false;
    if (!session) session = GameSession::Instance;
    if (session && session->isGameOver) return;
    if (gui) gui->SetActive(false);
    if (gui_back_camera) gui_back_camera->SetActive(false);
}
