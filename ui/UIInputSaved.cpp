/*
 * Loads the preference after Init, keeping the field's own text when none is stored; an empty
 * playerPrefsField turns both directions off.
 */
#include "ui/UIInputSaved.h"

#include "core/PlayerPrefsWrapper.h"

void UIInputSaved::OnStart() {
    Init();
    if (!playerPrefsField.empty() && PlayerPrefsWrapper::HasKey(playerPrefsField))
        SetText(PlayerPrefsWrapper::GetString(playerPrefsField, ""));
}

void UIInputSaved::OnAppQuit() {
    if (!playerPrefsField.empty()) PlayerPrefsWrapper::SetString(playerPrefsField, text());
}
