/*
 * Both kinds of root come from one helper that fixes the layout height and adds a panel and a key
 * screen; they differ in where the camera comes from. A screen leaves that to a small behaviour's
 * OnStart, which makes a camera when no event camera draws the UI layer. A dialog builds its own
 * at once, and FinishDialog then carries the dialog layer down to children added since.
 */
#include "content/InterfaceRoot.h"

#include "content/HudContent.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace content {
namespace {

// Makes sure its screen has a camera to be drawn and clicked through.
class InterfaceCameraCheck : public engine::Behaviour {
protected:
    void OnStart() override { EnsureInterfaceCamera(); }
};

engine::GameObject* ScaledRoot(const std::string& name, int layer) {
    auto* root = engine::GameObject::Create(name);
    root->SetLayer(layer);
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    root->AddComponent<engine::UIKeyScreen>();
    return root;
}

} // namespace

engine::GameObject* ScreenRoot(const std::string& name) {
    auto* root = ScaledRoot(name, theme::kUiLayer);
    root->AddComponent<InterfaceCameraCheck>();
    return root;
}

engine::GameObject* DialogRoot(const std::string& name) {
    auto* root = ScaledRoot(name, kLayerDialog);
    theme::InterfaceCamera(root, "Dialog Camera", kLayerDialog, kDialogCameraDepth, false);
    return root;
}

void FinishDialog(engine::GameObject* root) { SetLayerBelow(root, kLayerDialog); }

void EnsureInterfaceCamera() {
    // With layer 5 the tested bit is 1 << 5 = 32; an event camera without a cached camera is
    // passed over.
    for (engine::UICamera* ui : engine::UICamera::eventCameras())
        if (ui->cachedCamera() && (ui->cachedCamera()->cullingMask & (1 << theme::kUiLayer))) return;
    theme::UiRoot("Interface Root");
}

} // namespace content
