/*
 * Handles a tap in two stages: the first selects the item in its carousel, and a tap on the
 * selected item stores the difficulty and acts on the stored game type. Single player hides the
 * menu and loads the stored track, while multiplayer starts the ping routine, whose loading entry
 * is removed when the item is destroyed. OnStart looks up the carousel that the taps depend on,
 * and for the first item it can perform the tap itself.
 */
#include "menus/DifficultyButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "menus/CarouselItem.h"
#include "menus/MasterServerPing.h"
#include "menus/ModeListData.h"
#include "replay/GameManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/UIGridSelected.h"

namespace {
constexpr const char* kUnused = "========================================= is this used ???????????????????????????";
}

DifficultyButton::DifficultyButton() {
    RegisterMessage("OnClick", &DifficultyButton::OnClick);
    RegisterMessage("OnSelectItem", &DifficultyButton::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &DifficultyButton::OnUnSelectItem);
    RegisterMessage("createMultiplayerSucceed", &DifficultyButton::createMultiplayerSucceed);
    RegisterMessage("createMultiplayerFailed", &DifficultyButton::createMultiplayerFailed);
    RegisterRoutine("pingAndGo", &DifficultyButton::pingAndGo);
}

void DifficultyButton::OnStart() {
    Debug::LogError(kUnused, this);
    const auto data = DifficultyListData::GetDataAt(index);
    if (!data) {
        gameObject()->SetActive(false);   // as a track item past its catalogue does
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    uiGridSelected = carousel_item::FindCarousel(gameObject());
    // These modes skip the choice of difficulty. The first item is selected beforehand, so the
    // OnClick that follows passes the SelectFirst test and goes straight on.
    if (index == 0 && (GameManager::gameType == GameSession::GameType::Multiplayer ||
                       GameManager::mode == GameSession::Mode::SingleFree)) {
        if (uiGridSelected) uiGridSelected->SetSelected(gameObject());
        OnClick();
        carousel_item::DisableCamerasUnderRoot(gameObject());
    }
}

void DifficultyButton::OnDestroyed() { carousel_item::HidePingLoading(); }

void DifficultyButton::OnClick() {
    Debug::LogError(kUnused, this);
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    const auto data = DifficultyListData::GetDataAt(index);
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    // DifficultyDetector reads this key in the race scene, so it is written before either branch
    // below leaves the menu.
    PlayerPrefsWrapper::SetString("gameDifficulty", data->name);
    PlayerPrefsWrapper::Save();
    const std::string gameType = PlayerPrefsWrapper::GetString("gameType");
    if (gameType == "multiplayer") {
        // Stopping first keeps a repeated tap from running two pings side by side.
        StopRoutine("pingAndGo");
        StartRoutine("pingAndGo");
    } else if (gameType == "single player") {
        carousel_item::Root(gameObject())->SetActive(false);
        SetEnabled(false);
        ProgressLoadingLevel::loadLevel(PlayerPrefsWrapper::GetString("gameTrack"), false);
        Debug::Log("Go is called ");
    }
}

void DifficultyButton::createMultiplayerSucceed() { Debug::Log("Is this used?"); }

// Wraps the shared routine so that this component can start and stop it by name.
engine::Routine DifficultyButton::pingAndGo() { return master_server_ping::pingAndGo(gameObject()); }

void DifficultyButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(right);
    map.Remap(left);
    map.Remap(uiGridSelected);
}
