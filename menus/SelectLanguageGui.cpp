/*
 * Lets the player choose a language from buttons that have a code of their own and may list a
 * group of further codes. SetLanguage picks the path by the active scene: on the first-start scene
 * the page stays open until the continue button stores a flag and loads the next scene, elsewhere
 * the choice is applied and the page is popped. On both paths the button found is kept in the
 * static selectedLanguage, its flag goes to the change-language button and the marker rows are
 * told.
 */
#include "menus/SelectLanguageGui.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "menus/CheckLanguage.h"
#include "menus/LanguageButton.h"
#include "ui/ChangeLanguageButton.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

engine::Ref<SelectLanguageGui> SelectLanguageGui::Instance;
engine::Ref<LanguageButton> SelectLanguageGui::selectedLanguage;

SelectLanguageGui::SelectLanguageGui() {
    RegisterMessage("OnContinueClicked", &SelectLanguageGui::OnContinueClicked);
    RegisterMessage("OnContinueClickedFromProfile", &SelectLanguageGui::OnContinueClickedFromProfile);
}

void SelectLanguageGui::OnCreate() { Instance = this; }

void SelectLanguageGui::OnDestroyed() {
    // A newer page may have taken Instance over in its OnCreate, and the old one must not clear it
    // on its way out.
    if (Instance.get() == this) Instance = nullptr;
}

void SelectLanguageGui::OnStart() {
    HighlightSelectedLanguage();
    if (continueButton)
        continueButton->SetActive(engine::SceneManager::GetActiveScene().name() == kFirstStartScene);
}

LanguageButton* SelectLanguageGui::ButtonOf(LanguageCode code) const {
    for (const auto& b : buttons)
        if (b && b->language == code) return b.get();
    return nullptr;
}

// Returns the first button whose group lists the code, or null. position may be null and is
// written on a match only: in a group of EN, FR, ES the code ES gives 2.
LanguageButton* SelectLanguageGui::GroupOf(LanguageCode code, int* position) const {
    for (const auto& b : buttons) {
        if (!b) continue;
        auto it = std::find(b->languages.begin(), b->languages.end(), code);
        if (it == b->languages.end()) continue;
        if (position) *position = static_cast<int>(it - b->languages.begin());
        return b.get();
    }
    return nullptr;
}

void SelectLanguageGui::HighlightSelectedLanguage() {
    LanguageCode current = Translations::CurrentLanguage();
    // With N as the current language EN gets the highlight; the translations are not switched
    // here.
    if (current == LanguageCode::N) current = LanguageCode::EN;
    for (const auto& b : buttons) {
        if (!b) continue;
        const bool member = std::find(b->languages.begin(), b->languages.end(), current) != b->languages.end();
        if (b->language != current && !member) continue;
        if (b->selected) b->selected->gameObject()->SetActive(true);
        TellMarkerRows(b.get());
        // The first match wins. Marks on the other buttons are left as they are, unlike in
        // MarkOnly.
        return;
    }
}

void SelectLanguageGui::TellMarkerRows(LanguageButton* chosen) {
    if (!chosen) return;
    for (const auto& row : markerRows)
        if (row) row->SendMessage("OnSelectItem", engine::Value(chosen->gameObject()), engine::SendMessageOptions::DontRequireReceiver);
}

std::optional<LanguageCode> SelectLanguageGui::SystemLanguageCode() {
    using L = engine::SystemLanguage;
    switch (engine::Application::systemLanguage()) {
    case L::Arabic: return LanguageCode::AR;
    case L::Chinese: return LanguageCode::ZH;
    case L::Danish: return LanguageCode::DA;
    case L::English: return LanguageCode::EN;
    case L::French: return LanguageCode::FR;
    case L::German: return LanguageCode::DE;
    case L::Indonesian: return LanguageCode::ID;
    case L::Italian: return LanguageCode::IT;
    case L::Japanese: return LanguageCode::JA;
    case L::Korean: return LanguageCode::KO;
    case L::Polish: return LanguageCode::PL;
    case L::Russian: return LanguageCode::RU;
    case L::Spanish: return LanguageCode::ES;
    case L::Turkish: return LanguageCode::TR;
    case L::Vietnamese: return LanguageCode::VI;
    // An unlisted device language gives no code, so selectSystemLanguage leaves the current choice
    // alone.
    default: return std::nullopt;
    }
}

void SelectLanguageGui::selectSystemLanguage() {
    if (auto code = SystemLanguageCode()) SelectLanguage(*code);
}

void SelectLanguageGui::SetLanguage(LanguageCode code) {
    if (engine::SceneManager::GetActiveScene().name() == kFirstStartScene) SelectLanguage(code);
    else SelectLanguageFromProfile(code);
}

void SelectLanguageGui::SelectLanguage(LanguageCode code) {
    // A button of its own comes before membership in a group, so a code found in both marks its
    // own button.
    if (auto* button = ButtonOf(code)) {
        SelectLanguage(button);
        return;
    }
    int position = 0;
    if (auto* group = GroupOf(code, &position)) {
        Debug::Log("Group language found");
        SelectLanguageSubLanguage(group, position);
        return;
    }
    // Nothing has been switched at this point: the translations change inside the button
    // overloads, which were not reached.
    Debug::LogError("Can not find language gui for " + LanguageName(code));
}

void SelectLanguageGui::ShowFlag(LanguageButton* button) {
    auto* picture = button ? button->flag() : nullptr;
    if (!picture) return;
    if (auto* flagButton = engine::FindObjectOfType<ChangeLanguageButton>()) flagButton->ChangeTexture(picture->File().empty() ? picture->defaultFile : picture->File());
}

// Leaves at most one button marked. The flag is updated inside the loop, so a chosen button that
// is not in the list gets neither mark nor flag, yet it still becomes selectedLanguage and is told
// to the rows.
void SelectLanguageGui::MarkOnly(LanguageButton* chosen) {
    selectedLanguage = chosen;
    for (const auto& b : buttons) {
        if (!b) continue;
        if (b.get() == chosen) {
            if (b->selected) b->selected->gameObject()->SetActive(true);
            ShowFlag(b.get());
        } else if (b->selected) {
            b->selected->gameObject()->SetActive(false);
        }
    }
    TellMarkerRows(chosen);
}

void SelectLanguageGui::SelectLanguage(LanguageButton* button) {
    if (!button) return;
    Debug::Log("language " + LanguageName(button->language) + " selected ");
    // N is not passed to the translations; a button with that code just takes the mark.
    if (button->language != LanguageCode::N) Translations::SwitchLanguageTo(button->language);
    MarkOnly(button);
}

void SelectLanguageGui::SelectLanguageSubLanguage(LanguageButton* button, int i) {
    // i indexes the group's languages: with three of them 0 to 2 pass, while -1 or 3 is ignored
    // and changes nothing.
    if (!button || i < 0 || i >= static_cast<int>(button->languages.size())) return;
    const LanguageCode code = button->languages[static_cast<std::size_t>(i)];
    Debug::Log("language " + LanguageName(code) + " selected ");
    if (code != LanguageCode::N) Translations::SwitchLanguageTo(code);
    MarkOnly(button);
}

void SelectLanguageGui::SelectLanguageFromProfile(LanguageCode code) {
    // Switching comes before the button lookup, so a code without a button still takes effect;
    // just the flag, the marker rows and selectedLanguage then stay as they were.
    if (code != LanguageCode::N) Translations::SwitchLanguageTo(code);
    LanguageButton* button = ButtonOf(code);
    if (!button) button = GroupOf(code, nullptr);
    if (button) {
        selectedLanguage = button;
        ShowFlag(button);
        TellMarkerRows(button);
    } else {
        Debug::LogError("not able to find button of code " + LanguageName(code));
    }
    GuiManager::Pop();
}

void SelectLanguageGui::OnContinueClicked() {
    if (!selectedLanguage) {
        Debug::LogError("No Language selected");
        // Continuing without a choice selects EN, through the same path as a click on its button.
        SelectLanguage(LanguageCode::EN);
    }
    // The flag is written and saved before the scene load, so it is already stored when the next
    // scene starts.
    engine::PlayerPrefs::SetInt(CheckLanguage::FlagKey(), 1);
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadScene(CheckLanguage::kNextScene);
}

void SelectLanguageGui::OnContinueClickedFromProfile() { GuiManager::Pop(); }

void SelectLanguageGui::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(buttons);
    map.Remap(continueButton);
    map.Remap(markerRows);
}
