#pragma once
// Stand-in for the platform's native alert: a title, a text and one button, with events for
// the button and for cancellation. On the desktop it is an immediate-mode box over the game,
// unless the game draws it itself (a presenter). Main thread only.
#include <functional>
#include <string>

#include "engine/Event.h"

namespace platform {

class NativeAlert {
public:
    static engine::Event<std::string> OnButton;   // the button's text
    static engine::Event<> OnCancelled;

    // Replaces an alert already shown.
    static void Show(const std::string& title, const std::string& text, const std::string& button);
    static bool IsShown();
    static std::string Title();
    static std::string Text();
    static std::string ButtonText();
    static int ShownCount();

    // The game's own drawing of the alert: Show calls it in place of the immediate-mode box;
    // it reads the texts here and answers with PressButton or Cancel. Empty: the box again.
    static void SetPresenter(std::function<void()> presenter);

    // The player's answers (the desktop box calls them; tests call them directly).
    static void PressButton();
    static void Cancel();

    static void ResetForTests();
};

} // namespace platform
