#pragma once
// The older menu's go button: opens the chosen arena unless its chosen path is locked.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIRadioButton;

// The text with an ASCII first letter upper-cased; other first characters are kept whole.
std::string UppercaseFirst(const std::string& text);

// The session mode a career race starts in for the menu's "gameType".
std::string CareerModeName(const std::string& gameType);

class Tolmek_goButton : public engine::Behaviour {
public:
    Tolmek_goButton();
    Tolmek_goButton(const Tolmek_goButton&) = default;

    engine::Ref<UIRadioButton> difficultyButton;
    engine::Ref<engine::GameObject> loadingLabel;

    void Go();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
