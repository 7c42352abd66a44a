/*
 * Prepares the single-player time trial and switches its HUD between running and finished. InitCar
 * creates player, ball and car, and InitCameraFlyBy follows once the car exists.
 * StartTimetrialMode then shows the solo panel and calls ResetTimer, which refills the session's
 * clock; the countdown itself runs in GameSession::setTimetrialMode. showGameOver and HideGameOver
 * swap the clock for the game-over label and continue button, and back.
 */
#include "session/modes/InitializeTimeTrialMode.h"

#include <cmath>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/ui/UILabel.h"
#include "paint/TextureProjector.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/BFGManager.h"
#include "session/modes/SpawnPlace.h"
#include "ui/ProgressButton.h"

engine::Ref<InitializeTimeTrialMode> InitializeTimeTrialMode::instance;

namespace {
constexpr std::int32_t kLocalPlayer = 0;

// The animation sits on the label's parent, so a label without a parent or an Animation is passed
// over.
void StopParentAnimation(engine::UILabel* label) {
    if (!label) return;
    engine::Transform* parent = label->transform()->parent();
    if (!parent) return;
    if (auto* blink = parent->gameObject()->GetComponent<engine::Animation>()) blink->Stop();
}

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
} // namespace

void InitializeTimeTrialMode::OnCreate() { instance = this; }

void InitializeTimeTrialMode::OnStart() {
    if (enabled()) session = GameSession::Instance;
}

void InitializeTimeTrialMode::InitCar() {
    session = GameSession::Instance;
    // The session is bound even in a full replay, where the player, ball and car are not created
    // here.
    if (GameManager::IsFullReplay || !session) return;
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "Player");
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    session->AddPlayers({spawn_place::MakeLocalSinglePlayer(name)});
    session->SetMyPlayer(kLocalPlayer);
    session->CreateBall(kLocalPlayer, 0, true);
    engine::Vector3 position;
    engine::Quaternion rotation;
    spawn_place::CarSpawnPoint(position, rotation);
    const std::string customization = TextureProjector::GetLocalTexture(model);
    // Counts down from the last id, so local cars get successively lower numbers: after -1 comes
    // -2.
    const std::int32_t carId = --session->LastCreatedCarId;
    session->CreateCar(kLocalPlayer, carId, true, model, position, rotation, false, customization);
}

void InitializeTimeTrialMode::InitCameraFlyBy() {
    if (!session) session = GameSession::Instance;
    if (!session) return;
    // Shown on the first visit only, and always the first in the list. The flag is stored at once,
    // so leaving during the flight doesn't bring the tutorial back.
    if (PlayerPrefsWrapper::GetInt("TutorialEasy") != 1 && !timetrialTutorials.empty() && !GameManager::IsFullReplay) {
        PlayerPrefsWrapper::SetInt("TutorialEasy", 1);
        session->tutorialObject = timetrialTutorials.front();
    }
    session->StartFlyBy();
}

void InitializeTimeTrialMode::StartTimetrialMode() {
    // Does nothing while the component is disabled, which keeps the solo panel and clock out of
    // the other modes.
    if (!enabled()) return;
    Debug::Log("Calling StartGame from " + gameObject()->name());
    if (!session) session = GameSession::Instance;
    if (session && session->teamScoreObject) {
        engine::GameObject* panel = session->teamScoreObject.get();
        panel->SetActive(true);
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-multi");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), true, "Panel-solo");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-free");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-CTF");
    }
    ResetTimer();
    if (BFGManager* cannons = BFGManager::Instance.get()) cannons->FireGuns();
}

// Puts the trial back to its running state, both at the start and after a game over. timeLeft is
// refilled in the same call that clears isGameOver; otherwise the countdown's next pass would find
// zero and end the trial again.
void InitializeTimeTrialMode::ResetTimer() {
    if (!enabled()) return;
    if (!session) session = GameSession::Instance;
    if (!session) return;
    // Drops any fraction so that steps of one second land exactly on zero: 90.5 starts at 90.
    session->timeLeft = std::trunc(DefaultTime);
    if (timeLeftLabel) {
        timeLeftLabel->SetText(GameSessionUtil::SecondsToTimeString(session->timeLeft));
        timeLeftLabel->gameObject()->SetActive(true);
    }
    session->StopWarning();
    // The label's own parent may still be animating from the warning, so it is stopped separately.
    StopParentAnimation(timeLeftLabel.get());
    if (session->gameOverLabel) session->gameOverLabel->gameObject()->SetActive(false);
    SetActive(continueButton.get(), false);
    session->isGameOver = false;
    if (session->rInput) session->rInput->enableControls(true);
}

// Changes the display only: the clock and isGameOver are left to the session. In a full replay the
// nitro button is not touched.
void InitializeTimeTrialMode::showGameOver() {
    if (!session) session = GameSession::Instance;
    if (!GameManager::IsFullReplay) {
        CarControls* controls = CarControls::instance.get();
        if (controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(false);
    }
    if (session && session->gameOverLabel) session->gameOverLabel->gameObject()->SetActive(true);
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(false);
    SetActive(continueButton.get(), true);
    if (GUIManager* hud = GUIManager::instance()) SetActive(hud->directorButton.get(), false);
}

// Undoes the label and continue button swap, but doesn't refill the clock or bring back the nitro
// and director buttons; a new run still needs ResetTimer.
void InitializeTimeTrialMode::HideGameOver() {
    if (!session) session = GameSession::Instance;
    if (session && session->gameOverLabel) session->gameOverLabel->gameObject()->SetActive(false);
    SetActive(continueButton.get(), false);
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(true);
}
