/*
 * Gives the retired components just enough behaviour to run in a scene: they register their
 * messages, look up the GUI manager or keep their object alive, and write a log line when started
 * or used.
 */
#include "rankings/RetiredBoardStubs.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "ui/GuiManager.h"

namespace {

// Takes the text by value so that the routine owns its copy. It never waits: it logs once and
// ends, and a null object only leaves the name out.
engine::Routine LogStart(std::string text, engine::GameObject* go) {
    Debug::LogWarning(text + " " + (go ? go->name() : std::string()));
    co_return;
}

} // namespace

MultiplayerLeaderboard::MultiplayerLeaderboard() { RegisterMessage("OnPress", &MultiplayerLeaderboard::OnPress); }

void MultiplayerLeaderboard::OnPress(bool pressed) {
    if (!pressed) return;
    gui = GuiManager::instance();
    Debug::LogError("Is this used?");
}

void GetDuneHighscore::OnCreate() { engine::DontDestroyOnLoad(gameObject()); }
void GetDuneHighscore::OnStart() { StartRoutine(LogStart("Is this used ??? GetDuneHighscore", gameObject())); }

void GetRaceHighscore::OnCreate() { engine::DontDestroyOnLoad(gameObject()); }
void GetRaceHighscore::OnStart() { StartRoutine(LogStart("Is this used ??? GetRaceHighscore", gameObject())); }

LoadStats::LoadStats() { RegisterMessage("OnClick", &LoadStats::OnClick); }

void LoadStats::OnStart() { gui = GuiManager::instance(); }

void LoadStats::OnClick() {
    // Looked up again in case there was no manager yet when OnStart ran.
    if (!gui) gui = GuiManager::instance();
    Debug::LogError("Is this used?");
}

OpenAchievementTip::OpenAchievementTip() { RegisterMessage("OnClick", &OpenAchievementTip::OnClick); }

void OpenAchievementTip::OnClick() {
    // Logs only while no object of that name is found.
    if (!engine::GameObject::Find("Achievmentrules")) Debug::LogError("Is this used?");
}
