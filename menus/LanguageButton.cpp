/*
 * Turns taps and list selection on a language entry into language changes. A tap passes the
 * language to the chooser, while selecting the entry switches the translations directly. The value
 * N stands for no single language, and both paths leave the language alone for it.
 */
#include "menus/LanguageButton.h"

#include "core/Debug.h"
#include "menus/SelectLanguageGui.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

LanguageButton::LanguageButton() {
    RegisterMessage("OnClick", &LanguageButton::OnClick);
    RegisterMessage("OnSelectItem", &LanguageButton::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &LanguageButton::OnUnSelectItem);
}

void LanguageButton::OnCreate() {
    // The marker starts hidden, whatever state the scene saved it in.
    if (selected) selected->gameObject()->SetActive(false);
}

UITextureDynamic* LanguageButton::flag() const {
    // The marker is the same type of picture, so it has to be skipped by identity.
    for (auto* picture : gameObject()->GetComponentsInChildren<UITextureDynamic>(true))
        if (picture != selected.get()) return picture;
    return nullptr;
}

void LanguageButton::OnClick() {
    if (language == LanguageCode::N) {
        Debug::Log("button language is none");
        return;
    }
    if (SelectLanguageGui::Instance) SelectLanguageGui::Instance->SetLanguage(language);
}

void LanguageButton::OnSelectItem() {
    if (language != LanguageCode::N) Translations::SwitchLanguageTo(language);
}

void LanguageButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(selected);
    map.Remap(up);
    map.Remap(down);
    map.Remap(right);
    map.Remap(left);
}
