#pragma once
// Roots of the road's screens and dialogs. A screen (layer 5) is drawn and clicked through
// the scene's interface camera, made when the scene has none; a dialog has a camera of its
// own on the dialog layer, drawn above every screen and asked first for clicks.
#include <string>

#include "content/HudLayout.h"

namespace engine {
class GameObject;
}

namespace content {

constexpr float kDialogCameraDepth = 50.0f;

// A screen root: scaled for the 720-high layout, a panel and a key screen.
engine::GameObject* ScreenRoot(const std::string& name);
// A dialog root: its own orthographic camera and event camera on the dialog layer, a key
// screen; call FinishDialog once its children are built.
engine::GameObject* DialogRoot(const std::string& name);
void FinishDialog(engine::GameObject* root);
// The scene's interface camera for layer 5 (an enabled event camera); made when missing.
void EnsureInterfaceCamera();

} // namespace content
