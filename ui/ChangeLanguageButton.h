#pragma once
// The profile page's flag button: shows the flag of the current language on its own picture
// and opens the language chooser under the profile page.
#include <string>

#include "engine/Behaviour.h"
#include "ui/LanguageCode.h"

class ChangeLanguageButton : public engine::Behaviour {
public:
    static constexpr const char* kChooser = "select_language_gui";
    static constexpr const char* kProfilePage = "ProfilePage(Clone)";

    ChangeLanguageButton();
    ChangeLanguageButton(const ChangeLanguageButton&) = default;

    // The flag picture of a language; "" for a language without a flag.
    static std::string FlagOf(LanguageCode code);
    // Shows that picture on the button's own dynamic texture; nothing without one.
    void ChangeTexture(const std::string& name);
    void OnClick();

protected:
    void OnStart() override;
};

// Opens the Chinese variant chooser.
class ChineseSelectionButton : public engine::Behaviour {
public:
    ChineseSelectionButton();
    ChineseSelectionButton(const ChineseSelectionButton&) = default;
    void OnClick();
};

// Left over from an older chooser; says so when it starts.
class LanguageSelection2 : public engine::Behaviour {
protected:
    void OnStart() override;
};
