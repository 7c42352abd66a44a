#pragma once
// The key bindings asset "XInput", the desktop pad's named buttons and the on-screen control
// set template "CarControls".
namespace engine { class GameObject; }

namespace content {

void RegisterInputContent();
// The named buttons and axes of the desktop pad ("PC_L1" on the left shoulder, the pad
// relay's stick, trigger and direction axes); the engine's input
// bindings are reset with each engine start, so a start calls this again.
void BindPadButtons();
// The control set as the template builds it, every control present.
engine::GameObject* BuildCarControls();

} // namespace content
