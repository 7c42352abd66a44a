#pragma once
// The single-player screen with its mode and track panels.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SinglePlayerGUI : public engine::Behaviour {
public:
    static engine::Ref<SinglePlayerGUI> Instance;
    static inline bool IsLoading = false;   // while the entry opens the screen

    engine::Ref<engine::GameObject> modeSelection;
    engine::Ref<engine::GameObject> arenaSelection;

    // The page exists and is active itself.
    static bool ModeSelectionActive();
    static bool ArenaSelectionActive();
    // The screen is opening or one of its pages shows.
    static bool IsOpened();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
