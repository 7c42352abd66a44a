#pragma once
// The explaining text under a dialog's title: the translation key name + "_Body", for the
// dialogs the table has one for.
#include <string>

namespace engine {
class GameObject;
}

namespace content {

// The body's key of the dialog of that name, "" when it has none.
std::string DialogBodyKey(const std::string& dialogName);
// The panel height a body takes (up to three wrapped lines).
constexpr float kDialogBodyHeight = 64.0f;
// The body, wrapped to the panel's width, centred on y.
void AddDialogBody(engine::GameObject* root, const std::string& key, float y, int depth);

} // namespace content
