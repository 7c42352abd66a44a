#pragma once
// A track item of the single-player track page: a tap on the selected item opens the track.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridSelected;

class TrackButton : public engine::Behaviour {
public:
    TrackButton();

    int index = 0;
    engine::Ref<TrackButton> right, left;
    int guiIndex = 0;
    engine::Ref<UIGridSelected> uiGridSelected;

    void OnClick();
    void createMultiplayerSucceed();
    void createMultiplayerFailed() {}
    void OnSelectItem() {}
    void OnUnSelectItem() {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine pingAndGo();
};
