/*
 * Puts a chain of checks in front of the inherited search for a soccer match. A click clears the
 * stored team choice and starts the _OnClick routine, which stops at the first check that fails:
 * no internet leads to a solo match, no fuel to the refill screen, a disallowed device to a
 * warning, a missing arena to a notice. The warning's OK message and the arena event each pick the
 * flow up again later. The way through ends in StartSearch.
 */
#include "multiplayer/MultiplayerSoccerPlay.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "garage/CameraRotate.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "garage/ToggleUnlockButton.h"
#include "platform/GamesPlatform.h"
#include "profile/BuyArena.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

const QuickPlayRules MultiplayerSoccerPlay::kRules{
    .guiState = "MultiplayerSoccerPlay",
    .offlineBannerIsOnline = false,
    .freeRoomsOnly = false,
    .measurePing = true,
    // The rooms it makes itself (their "RoomType" the empty text), on the local network as on
    // the service: never a free-roam one.
    .expectedKeys = {"sessionIsBlocked", "gameIsPlaying", "version", "RoomType", "Full", "pingClass", "room_password"},
    .expectedRoomType = "",
    .expectedCapacity = 0,
    .randomMatching = false,
    .closeProgressAtLobby = false,
    .restartBeforeMaster = true,
    .lanTimeoutIsRandomFailure = false,
    .freeTracks = false,
    .roomTypePreference = "",
    .createMode = 2,
    .storeGameTypeOnCreate = true,
};

void MultiplayerSoccerPlay::OnCreate() {
    QuickPlaySearch::OnCreate();
    // The registered names must match the strings used elsewhere: StartRoutine takes "_OnClick",
    // and the not-supported warning is given "OnlineWarningOKPressed" to send back.
    RegisterMessage("OnClick", &MultiplayerSoccerPlay::OnClick);
    RegisterRoutine("_OnClick", &MultiplayerSoccerPlay::_OnClick);
    RegisterMessage("OnlineWarningOKPressed", &MultiplayerSoccerPlay::OnlineWarningOKPressed);
    RegisterMessage("goTracksSelection", &MultiplayerSoccerPlay::goTracksSelection);
}

void MultiplayerSoccerPlay::OnClick() {
    // These values are static and outlive a match, so a team from an earlier one would otherwise
    // carry over into this search.
    NetworkLobby::RedTeamName.reset();
    NetworkLobby::BlueTeamName.reset();
    NetworkLobby::PlayerTeam.clear();
    StartRoutine("_OnClick");
}

engine::Routine MultiplayerSoccerPlay::_OnClick() {
    GuiManager::ShowConnectingSmallIcon(10.0f);
    // The wait yields to the engine, so frames showing the connecting sign can run before the
    // checks below.
    co_await engine::WaitForSeconds(0.2f);
    if (!NetworkChecker::CheckInternetConnection()) {
        GoSoloMode();
        co_return;
    }
    const GameData* data = GameData::Current();
    // Missing game data does not stop the entry; only loaded data that reports no fuel does.
    if (data && !data->hasFuel()) {
        GuiManager::SetGui(GuiManager::ShowFuelRefill(gameObject()), "");
        co_return;
    }
    // The default of 1 lets a player with no stored value through; only a stored 0 brings up the
    // warning.
    if (EncryptedPlayerPrefs::GetInt("AllowMultiplayer", 1) == 0) {
        GuiManager::ShowMultiplayerNotSupported(gameObject(), "OnlineWarningOKPressed");
        co_return;
    }
    if (!ToggleUnlockButton::SoccerArena) {
        GuiManager::DestroyLastProgress();   // the connecting sign
        GuiManager::ShowYouDontHaveSoccerArena();
        // The token goes into a member because the routine ends here, while the subscription has
        // to last until OnBuyArena takes over.
        arenaWait = BuyArena::OnBuyArenaCallback().Subscribe([this] { OnBuyArena(); });
        co_return;
    }
    SignInThenLoad();
}

void MultiplayerSoccerPlay::OnBuyArena() {
    // The event alone is not enough: while the arena is still locked the subscription stays, and a
    // later event is checked again.
    if (!ToggleUnlockButton::SoccerArena) return;
    // Dropped before loading, so a further arena event does not start a second search.
    arenaWait.Reset();
    Load();
}

// Goes straight to loading when the player is signed in or the configuration flag waives that.
// Otherwise it only asks for the sign-in and returns without starting a search.
void MultiplayerSoccerPlay::SignInThenLoad() {
    if (platform::GamesPlatform::IsSignedIn() || ConfigFile::iOSUnderReview) {
        AdManager::ShowPlayGameAd();
        Load();
    } else if (auto* checker = NetworkChecker::Instance()) {
        checker->AskSignIn();
    }
}

void MultiplayerSoccerPlay::OnlineWarningOKPressed() { SignInThenLoad(); }

void MultiplayerSoccerPlay::Load() { StartSearch(); }

void MultiplayerSoccerPlay::GoSoloMode() {
    if (auto* camera = engine::FindObjectOfType<CameraRotate>()) camera->DisableGUI();
    GuiManager::ClearGui();
    AdManager::ShowPlayGameAd();
    goSinglePlayer();
    // Clears the region search flag, stops its routine and then disconnects, so that online work
    // does not go on behind the solo match.
    NetworkLobby::FindingBestRegion = false;
    if (NetworkLobby::Instance) NetworkLobby::Instance->StopRoutine("FindBestRegion");
    GameRoomService::Client().Disconnect();
}

void MultiplayerSoccerPlay::goSinglePlayer() {
    PlayerPrefsWrapper::SetString("gameLogicType", "time");
    // The comparison includes 50: a roll of 50 picks "SoccerDrift", a roll of 51
    // "SoccerDrift_Night".
    const std::string scene = engine::Random::Range(0, 100) <= 50 ? "SoccerDrift" : "SoccerDrift_Night";
    PlayerPrefsWrapper::SetString("gameTrack", scene);
    // Saved before the load starts, so the stored track already names the scene being opened.
    PlayerPrefsWrapper::Save();
    ProgressLoadingLevel::loadLevel(scene, false);
    Debug::Log("Go is called ");
}

void MultiplayerSoccerPlay::goTracksSelection() {
    PlayerPrefsWrapper::SetString("gameLogicType", "free");
    GuiManager::SetGui("single_player_gui", "");
    GuiManager::PushGui("select_track_gui", "single_player_gui");
}
