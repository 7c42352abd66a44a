/*
 * Ties one carousel item to the catalogue entry at its index. OnStart sets the title and finds the
 * carousel that OnClick later needs to tell a selecting tap from an opening one. An opening tap
 * stores the track, closes the page and loads the scene.
 */
#include "menus/TrackButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "menus/CarouselItem.h"
#include "menus/MasterServerPing.h"
#include "menus/TrackListData.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/UIGridSelected.h"

TrackButton::TrackButton() {
    RegisterMessage("OnClick", &TrackButton::OnClick);
    RegisterMessage("OnSelectItem", &TrackButton::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &TrackButton::OnUnSelectItem);
    RegisterMessage("createMultiplayerSucceed", &TrackButton::createMultiplayerSucceed);
    RegisterMessage("createMultiplayerFailed", &TrackButton::createMultiplayerFailed);
    RegisterRoutine("pingAndGo", &TrackButton::pingAndGo);
}

void TrackButton::OnStart() {
    const auto data = TrackListData::GetDataAt(index);
    if (!data) {
        // An index outside the catalogue hides the item, so a page may hold more items than there
        // are tracks: with four tracks, index 4 disappears.
        gameObject()->SetActive(false);
        return;
    }
    carousel_item::SetPageTitle(gameObject(), data->readableName);
    uiGridSelected = carousel_item::FindCarousel(gameObject());
}

void TrackButton::OnDestroyed() { carousel_item::HidePingLoading(); }

void TrackButton::OnClick() {
    // True means the tap was used up by the selection, so nothing is loaded yet.
    if (carousel_item::SelectFirst(uiGridSelected.get(), gameObject())) return;
    // Looked up again instead of kept from OnStart, so the tap uses the catalogue as it is now.
    const auto data = TrackListData::GetDataAt(index);
    if (!data) {
        Debug::LogError(carousel_item::kWrongData);
        return;
    }
    // Stored and saved before the scene load, so the choice is already in the preferences when the
    // track opens.
    PlayerPrefsWrapper::SetString("gameTrack", data->name);
    PlayerPrefsWrapper::Save();
    carousel_item::Root(gameObject())->SetActive(false);
    SetEnabled(false);
    ProgressLoadingLevel::loadLevel(data->name, false);
    Debug::Log("Go is called ");
}

void TrackButton::createMultiplayerSucceed() { Debug::LogError("Is this used?"); }

engine::Routine TrackButton::pingAndGo() { return master_server_ping::pingAndGo(gameObject()); }

void TrackButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(right);
    map.Remap(left);
    map.Remap(uiGridSelected);
}
