#pragma once
// The launch scene's gate: the splash scene at once once a language was confirmed for this
// version, else the language chooser.
#include <string>

#include "engine/Behaviour.h"

class CheckLanguage : public engine::Behaviour {
public:
    static constexpr const char* kNextScene = "SplashScene";
    static constexpr const char* kChooser = "select_language_gui";
    // The device-wide int "LanguageSelected" followed by the version text.
    static std::string FlagKey();

protected:
    void OnStart() override;
};
