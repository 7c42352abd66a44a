/*
 * Turns a click message into a switch to the screen named in gui.
 */
#include "ui/CreateGuiButton.h"

#include "ui/GuiManager.h"

CreateGuiButton::CreateGuiButton() { RegisterMessage("OnClick", &CreateGuiButton::OnClick); }

void CreateGuiButton::OnClick() { GuiManager::SetGui(gui, ""); }
