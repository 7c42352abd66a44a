#pragma once
// The profile page's flag button: shows the chosen language's flag.
#include <string>

#include "engine/Behaviour.h"

class ChangeLanguageButton : public engine::Behaviour {
public:
    std::string file;   // the flag picture shown

    // Shows that picture (on the button's own dynamic texture, when it has one).
    void ChangeTexture(const std::string& fileName);
};
