#include "ui/SinglePlayerGUI.h"

engine::Ref<SinglePlayerGUI> SinglePlayerGUI::Instance;

void SinglePlayerGUI::OnCreate() { Instance = this; }

void SinglePlayerGUI::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void SinglePlayerGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(modeSelection);
    map.Remap(arenaSelection);
}
