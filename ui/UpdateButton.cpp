/*
 * Passes the configured store address to the platform's URL opener on each "OnClick" message.
 */
#include "ui/UpdateButton.h"

#include "core/ConfigFile.h"
#include "platform/UrlOpener.h"

UpdateButton::UpdateButton() { RegisterMessage("OnClick", &UpdateButton::OnClick); }

void UpdateButton::OnClick() { platform::UrlOpener::OpenURL(ConfigFile::GooglePlayUrl); }
