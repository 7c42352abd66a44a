#include "menus/PhotonModeButton.h"

#include <algorithm>

#include "car/vehicle/CarVisuals.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIInput.h"
#include "garage/CameraRotate.h"
#include "menus/CarouselItem.h"
#include "menus/ModeListData.h"
#include "menus/TrackListData.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/photon_CreateRoom.h"
#include "replay/GameManager.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"

namespace {

constexpr const char* kMenu = "photon_multiplayer_menu";
constexpr const char* kTrackPage = "photon_select_track_gui";
constexpr const char* kPlayers = "photon_multiplayer_players";
constexpr int kOnlineSeconds = 420;

std::string GameType() { return PlayerPrefsWrapper::GetString("gameType"); }

template <class Item>
void RegisterItemMessages(Item* item) {
    item->RegisterMessage("OnClick", &Item::OnClick);
    item->RegisterMessage("OnSelectItem", &Item::OnSelectItem);
    item->RegisterMessage("OnUnSelectItem", &Item::OnUnSelectItem);
}

} // namespace

// ---- mode item

PhotonModeButton::PhotonModeButton() { RegisterItemMessages(this); }

void PhotonModeButton::OnStart() {
    const auto data = ModeListData::GetDataAt(index);
    if (!data) {
        gameObject()->SetActive(false);   // as a track item past its catalogue does
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    uiGridSelected = carousel_item::FindCarousel(gameObject());
    if (index == 0 && GameType() == "multiplayer") {
        OnClick();
        carousel_item::DisableCamerasUnderRoot(gameObject());
    }
}

void PhotonModeButton::OnClick() {
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    const auto data = ModeListData::GetDataAt(index);
    CarVisuals::tyreBurstable = false;
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    const std::string gameType = GameType();
    if (gameType == "multiplayer") {
        GameManager::SetMode(data->name);
        PlayerPrefsWrapper::SetString("RoomType", "");
        PlayerPrefsWrapper::Save();
        GuiManager::SetGui(kTrackPage, kMenu);
        if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 1000.0f;
        if (auto* page = engine::GameObject::Find(kTrackPage))
            if (auto* paging = page->GetComponentInChildren<UIGridPaging>(true)) paging->createIcons = false;
    } else if (gameType == "single player") {
        GameManager::SetMode(data->name);
        PlayerPrefsWrapper::SetString("RoomType", "");
        PlayerPrefsWrapper::Save();
        Debug::LogError("Is this used?");
        CarVisuals::tyreBurstable = index == 2;
        PlayerPrefsWrapper::SetString("gameLogicType", index == 2 ? "free" : "time");
    }
}

void PhotonModeButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(uiGridSelected); }

// ---- track item

std::vector<PhotonTrackButton*>& PhotonTrackButton::all() {
    static std::vector<PhotonTrackButton*> items;
    return items;
}

PhotonTrackButton::PhotonTrackButton() {
    RegisterItemMessages(this);
    RegisterMessage("createMultiplayerSucceed", &PhotonTrackButton::createMultiplayerSucceed);
    RegisterMessage("createMultiplayerFailed", &PhotonTrackButton::createMultiplayerFailed);
}

void PhotonTrackButton::OnActivated() {
    auto* list = TrackListData::Instance();
    if (!list || index < 0 || index >= static_cast<int>(list->tracks.size())) return;   // hides itself at start
    auto& items = all();
    if (std::find(items.begin(), items.end(), this) == items.end()) items.push_back(this);
}

void PhotonTrackButton::OnDeactivated() {
    auto& items = all();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void PhotonTrackButton::OnDestroyed() { OnDeactivated(); }

void PhotonTrackButton::OnStart() {
    const auto data = TrackListData::GetDataAt(index);
    if (!data) {
        gameObject()->SetActive(false);
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    uiGridSelected = carousel_item::FindCarousel(gameObject());
}

void PhotonTrackButton::OnClick() {
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    if (auto* screen = GetComponentInParent<photon_CreateRoom>(); screen && screen->password)
        NetworkLobby::password = screen->password->text();
    else if (auto* page = GetComponentInParent<photon_select_track_gui>(); page && page->password)
        NetworkLobby::password = page->password->text();
    const auto data = TrackListData::GetDataAt(index);
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    const std::string gameType = GameType();
    if (gameType == "multiplayer") {
        CarVisuals::tyreBurstable = false;
        PlayerPrefsWrapper::SetString("gameTrack", data->name);
        PlayerPrefsWrapper::SetInt("multiplayerMaxPlayers", data->maxPlayers);
        PlayerPrefsWrapper::Save();
        PlayerPrefsWrapper::SetInt("gameTime", kOnlineSeconds);
        PhotonCreateRoomButton::Create(gameObject(), "createMultiplayerSucceed", "createMultiplayerFailed");
    } else if (gameType == "single player") {
        PlayerPrefsWrapper::SetString("gameTrack", data->name);
        PlayerPrefsWrapper::Save();
        Debug::LogError("Is this used?");
    }
}

void PhotonTrackButton::createMultiplayerSucceed() { GuiManager::PushGui(kPlayers, kMenu); }

void PhotonTrackButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Left);
    map.Remap(Right);
    map.Remap(uiGridSelected);
}

// ---- difficulty item

PhotonDifficultyButton::PhotonDifficultyButton() {
    RegisterItemMessages(this);
    RegisterMessage("createMultiplayerSucceed", &PhotonDifficultyButton::createMultiplayerSucceed);
    RegisterMessage("createMultiplayerFailed", &PhotonDifficultyButton::createMultiplayerFailed);
}

void PhotonDifficultyButton::OnStart() {
    const auto data = DifficultyListData::GetDataAt(index);
    if (!data) {
        gameObject()->SetActive(false);   // as a track item past its catalogue does
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    uiGridSelected = carousel_item::FindCarousel(gameObject());
    if (index == 0 && GameType() == "multiplayer") {
        OnClick();
        carousel_item::DisableCamerasUnderRoot(gameObject());
    }
}

void PhotonDifficultyButton::OnDestroyed() { carousel_item::HidePingLoading(); }

void PhotonDifficultyButton::OnClick() {
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    const auto data = DifficultyListData::GetDataAt(index);
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    PlayerPrefsWrapper::SetString("gameDifficulty", data->name);
    PlayerPrefsWrapper::Save();
    const std::string gameType = GameType();
    if (gameType == "multiplayer") {
        go();
    } else if (gameType == "single player") {
        carousel_item::Root(gameObject())->SetActive(false);
        SetEnabled(false);
        ProgressLoadingLevel::loadLevel(PlayerPrefsWrapper::GetString("gameTrack"), false);
        Debug::Log("Go is called ");
    }
}

void PhotonDifficultyButton::go() {
    PlayerPrefsWrapper::SetInt("gameTime", kOnlineSeconds);
    PhotonCreateRoomButton::Create(gameObject(), "createMultiplayerSucceed", "createMultiplayerFailed");
}

void PhotonDifficultyButton::createMultiplayerSucceed() { GuiManager::PushGui(kPlayers, kMenu); }

void PhotonDifficultyButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(uiGridSelected); }
