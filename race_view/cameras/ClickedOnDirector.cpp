/*
 * Toggles the garage photo mode on a click: an open one is destroyed and nothing else happens,
 * otherwise the current interface is cleared and the template is set up.
 */
#include "race_view/cameras/ClickedOnDirector.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "ui/GuiManager.h"

ClickedOnDirector::ClickedOnDirector() { RegisterMessage("OnClick", &ClickedOnDirector::OnClick); }

void ClickedOnDirector::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& go : disableGui) map.Remap(go);
    for (auto& go : enableGui) map.Remap(go);
}

void ClickedOnDirector::OnClick() {
    if (DirectorGarage* open = DirectorGarage::instance.get()) {
        engine::DestroyImmediate(open->gameObject());
        return;
    }
    if (CameraRotate* orbit = CameraRotate::instance.get()) orbit->DisableGUI();
    GuiManager::ClearGui();
    for (auto& go : disableGui) {
        if (go) go->SetActive(false);
        else Debug::LogError("Please link disableGui properly");
    }
    GuiManager::SetGui(templateName, "");
    // The instance is looked up again after SetGui, since the earlier lookup found none. It gets
    // the list of objects to enable before Open runs.
    if (DirectorGarage* photo = DirectorGarage::instance.get()) {
        photo->enableGui = enableGui;
        photo->Open();
    }
}
