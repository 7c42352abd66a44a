#pragma once
// The toolkit's text field bound to a profile preference: loaded on its first frame, stored
// when the application quits.
#include <string>

#include "engine/ui/UIInput.h"

class UIInputSaved : public engine::UIInput {
public:
    std::string playerPrefsField;

protected:
    void OnStart() override;
    void OnAppQuit() override;
};
