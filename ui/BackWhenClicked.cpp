/*
 * Turns a click message into GuiManager's escape handling.
 */
#include "ui/BackWhenClicked.h"

#include "ui/GuiManager.h"

BackWhenClicked::BackWhenClicked() { RegisterMessage("OnClick", &BackWhenClicked::OnClick); }

void BackWhenClicked::OnClick() { GuiManager::OnEscape(); }
