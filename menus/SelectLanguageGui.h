#pragma once
// The language chooser: first start (scene "SelectLanguage", with a continue button) or a
// dialog pushed from the profile page that closes after a choice.
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LanguageCode.h"

class LanguageButton;

class SelectLanguageGui : public engine::Behaviour {
public:
    SelectLanguageGui();

    static engine::Ref<SelectLanguageGui> Instance;
    static engine::Ref<LanguageButton> selectedLanguage;

    std::vector<engine::Ref<LanguageButton>> buttons;
    engine::Ref<engine::GameObject> continueButton;
    // Told "OnSelectItem" with the chosen button's object on every choice (page marker rows).
    std::vector<engine::Ref<engine::GameObject>> markerRows;

    static constexpr const char* kFirstStartScene = "SelectLanguage";

    void HighlightSelectedLanguage();
    void selectSystemLanguage();
    void SetLanguage(LanguageCode code);
    void SelectLanguage(LanguageCode code);
    void SelectLanguage(LanguageButton* button);
    void SelectLanguageSubLanguage(LanguageButton* button, int i);
    void SelectLanguageFromProfile(LanguageCode code);
    void OnContinueClicked();
    void OnContinueClickedFromProfile();

    // The device language's code; none for a language without one here.
    static std::optional<LanguageCode> SystemLanguageCode();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    LanguageButton* ButtonOf(LanguageCode code) const;
    LanguageButton* GroupOf(LanguageCode code, int* position) const;
    void MarkOnly(LanguageButton* chosen);
    static void ShowFlag(LanguageButton* button);
    void TellMarkerRows(LanguageButton* chosen);
};
