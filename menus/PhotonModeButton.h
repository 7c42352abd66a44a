#pragma once
// The create-room screen's items: mode, track (which asks for the room) and the older
// difficulty item.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridSelected;

class PhotonModeButton : public engine::Behaviour {
public:
    PhotonModeButton();
    int index = 0;
    engine::Ref<UIGridSelected> uiGridSelected;
    void OnClick();
    void OnSelectItem() {}
    void OnUnSelectItem() {}
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

class PhotonTrackButton : public engine::Behaviour {
public:
    PhotonTrackButton();
    engine::Ref<PhotonTrackButton> Left, Right;
    int index = 0;
    int guiIndex = 0;
    engine::Ref<UIGridSelected> uiGridSelected;
    // Every active track item, in activation order.
    static std::vector<PhotonTrackButton*>& all();

    void OnClick();
    void createMultiplayerSucceed();
    void createMultiplayerFailed() {}
    void OnSelectItem() {}
    void OnUnSelectItem() {}
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};

class PhotonDifficultyButton : public engine::Behaviour {
public:
    PhotonDifficultyButton();
    int index = 0;
    engine::Ref<UIGridSelected> uiGridSelected;
    void OnClick();
    void go();
    void createMultiplayerSucceed();
    void createMultiplayerFailed() {}
    void OnSelectItem() {}
    void OnUnSelectItem() {}
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;
};
