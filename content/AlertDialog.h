#pragma once
// The platform alert (platform::NativeAlert) drawn as one of the game's dialogs: its title,
// its text and its button, answered by mouse, Return or Space, and cancelled with Escape.
#include <string>

#include "engine/Behaviour.h"

namespace content {

// Makes the game draw every alert from now on.
void RegisterAlertDialog();

// The translation key whose English text is text; text itself when it has none.
std::string KeyOfText(const std::string& text);

class AlertDialog : public engine::Behaviour {
public:
    AlertDialog();

    static constexpr const char* kName = "NativeAlertDialog";
    static constexpr const char* kButtonName = "AlertButton";

    void OnAnswer();

protected:
    void OnFrame() override;
};

} // namespace content
