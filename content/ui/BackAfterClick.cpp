/*
 * Marks a click as pending and spends it on a single GuiManager::OnEscape call in OnLateFrame.
 */
#include "content/ui/BackAfterClick.h"

#include "ui/GuiManager.h"

namespace content::theme {

BackAfterClick::BackAfterClick() { RegisterMessage("OnClick", &BackAfterClick::OnClick); }

void BackAfterClick::OnLateFrame() {
    if (!pending_) return;
    pending_ = false;
    GuiManager::OnEscape();
}

} // namespace content::theme
