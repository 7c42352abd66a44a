#include "paint/ProjectorNGUI.h"

engine::Ref<ProjectorNGUI> ProjectorNGUI::Instance;

void ProjectorNGUI::OnCreate() { Instance = this; }

void ProjectorNGUI::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void ProjectorNGUI::RemapReferences(const engine::ReferenceMap& map) { map.Remap(prepareScreenShot); }
