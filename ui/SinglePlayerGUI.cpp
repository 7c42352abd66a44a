/*
 * Tracks the live screen through the static Instance and answers from it whether a page shows.
 * Without an Instance or a page set, the page queries are false, while IsOpened can still be true
 * through IsLoading.
 */
#include "ui/SinglePlayerGUI.h"

#include "engine/GameObject.h"

engine::Ref<SinglePlayerGUI> SinglePlayerGUI::Instance;


void SinglePlayerGUI::OnCreate() { Instance = this; }

void SinglePlayerGUI::OnDestroyed() {
    // A newer screen may already have taken Instance, so only its current holder clears it.
    if (Instance.get() == this) Instance = nullptr;
}

void SinglePlayerGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(modeSelection);
    map.Remap(arenaSelection);
}

bool SinglePlayerGUI::ModeSelectionActive() { return Instance && Instance->modeSelection && Instance->modeSelection->activeSelf(); }

bool SinglePlayerGUI::ArenaSelectionActive() {
    return Instance && Instance->arenaSelection && Instance->arenaSelection->activeSelf();
}

bool SinglePlayerGUI::IsOpened() { return IsLoading || ModeSelectionActive() || ArenaSelectionActive(); }
