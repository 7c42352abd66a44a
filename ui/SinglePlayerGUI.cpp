#include "ui/SinglePlayerGUI.h"

#include "engine/GameObject.h"

engine::Ref<SinglePlayerGUI> SinglePlayerGUI::Instance;

bool SinglePlayerGUI::IsOpened() {
    if (IsLoading) return true;
    SinglePlayerGUI* gui = Instance.get();
    if (!gui) return false;
    auto open = [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    return open(gui->modeSelection) || open(gui->arenaSelection);
}

void SinglePlayerGUI::OnCreate() { Instance = this; }

void SinglePlayerGUI::OnDestroyed() {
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
