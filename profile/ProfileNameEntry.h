#pragma once
// The garage's name checker (the profile guid, a first name for a new player) and the e-mail
// gate that asks for a valid address before it opens its screen.
#include <string>

#include "engine/Behaviour.h"

class GuiManager;

class EnterNameChecker : public engine::Behaviour {
public:
    EnterNameChecker();
    EnterNameChecker(const EnterNameChecker&) = default;

    bool showNameCheck = false;   // whether CheckName may act

    // The guid when missing; disables itself once a name other than "player" is stored.
    void OnStart() override;
    // The platform's user name when signed in, else "player" + 1000..999999.
    void CheckName();
    void OnOK(std::string name);
    void OnCancel(std::string) {}
    // CheckName after 2 s and after any loading shutter (never started here).
    engine::Routine checking();

    static bool HasName(const std::string& name) { return !name.empty() && name != "player"; }

private:
    void NameFromPlatform();
};

class EnterEmailChecker : public engine::Behaviour {
public:
    EnterEmailChecker();
    EnterEmailChecker(const EnterEmailChecker&) = default;

    std::string command;                     // the screen opened once an e-mail is known
    std::string poolName = "MainMenuView";
    std::string playerEmail;

    void OnClick();
    // The e-mail dialog, prefilled, under the gate's own screen.
    void CheckEmail();
    void OnOK(std::string email);
    void OnCancel(std::string) {}
    void OnEmailEntered();
    // The name of the screen the gate sits in (its topmost ancestor).
    std::string ScreenName() const;
};
