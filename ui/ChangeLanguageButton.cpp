#include "ui/ChangeLanguageButton.h"

#include "ui/UITextureDynamic.h"

void ChangeLanguageButton::ChangeTexture(const std::string& fileName) {
    file = fileName;
    if (auto* picture = GetComponentInChildren<UITextureDynamic>()) picture->SetFile(fileName);
}
