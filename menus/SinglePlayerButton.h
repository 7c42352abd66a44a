#pragma once
// The garage's single-player entry: opens the single-player screen on its mode page.
#include "engine/Behaviour.h"

class SinglePlayerButton : public engine::Behaviour {
public:
    SinglePlayerButton();

    static constexpr const char* kScreen = "single_player_gui";
    static constexpr const char* kModePage = "select_mode_gui";
    static constexpr const char* kTrackPage = "select_track_gui";
    static constexpr float kStopOrbitSeconds = 1000.0f;

    void OnClick();
    void goModeSelection();
    void goTracksSelection();
    void goSinglePlayer();

    // Shows one of the single-player screen's panels when the screen is up.
    static void ShowPanels(bool modes);

private:
    engine::Routine _OnCLick();
};
