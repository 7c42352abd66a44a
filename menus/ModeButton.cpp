/*
 * Sets up one mode item from the catalogue and handles its tap. OnStart sets the page title and
 * finds the carousel, and OnClick goes through its checks in turn: selection, catalogue data, fuel
 * and game type. When all pass, it stores the mode and opens the track page.
 */
#include "menus/ModeButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "menus/CarouselItem.h"
#include "menus/ModeListData.h"
#include "menus/SinglePlayerButton.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"

ModeButton::ModeButton() {
    RegisterMessage("OnClick", &ModeButton::OnClick);
    RegisterMessage("OnSelectItem", &ModeButton::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &ModeButton::OnUnSelectItem);
}

void ModeButton::OnStart() {
    const auto data = ModeListData::GetDataAt(index);
    if (!data) {
        gameObject()->SetActive(false);   // as a track item past its catalogue does
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    // Must come before the OnClick call below, which uses the carousel.
    uiGridSelected = carousel_item::FindCarousel(gameObject());
    if (index == 0 && PlayerPrefsWrapper::GetString("gameType") == "multiplayer") {
        OnClick();
        carousel_item::DisableCamerasUnderRoot(gameObject());
    }
}

void ModeButton::OnClick() {
    // When this returns true the tap ends here, and no mode is started.
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    const auto data = ModeListData::GetDataAt(index);
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    auto* profile = GameData::Current();
    // The "free" mode needs no fuel. For the others a missing profile counts as an empty tank and
    // leads to the refill screen.
    if (data->name != "free" && !(profile && profile->hasFuel())) {
        GuiManager::SetGui(GuiManager::ShowFuelRefill(gameObject()), "");
        return;
    }
    const std::string gameType = PlayerPrefsWrapper::GetString("gameType");
    if (gameType == "multiplayer") {
        Debug::LogError("Is this used ???");
        return;
    }
    // Any other game type, including none stored, ends the tap without a change.
    if (gameType != "single player") return;
    // The mode and preferences are written before the track page opens, so the page finds them in
    // place.
    GameManager::SetMode(data->name);
    PlayerPrefsWrapper::SetString("RoomType", "");
    PlayerPrefsWrapper::Save();
    GuiManager::PushGui(SinglePlayerButton::kTrackPage, SinglePlayerButton::kScreen);
    SinglePlayerButton::ShowPanels(false);
}

void ModeButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(right);
    map.Remap(left);
    map.Remap(uiGridSelected);
}
