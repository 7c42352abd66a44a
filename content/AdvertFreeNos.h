#pragma once
// The free-NOS dialog's body on the generic "Messages/FreeNos" template.
namespace engine {
class GameObject;
}

namespace content {

// A larger panel, its text, and the watch, share and close buttons sending to FreeNosMessage.
void AddFreeNosMessage(engine::GameObject* root);

} // namespace content
