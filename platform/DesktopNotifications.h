#pragma once
// The desktop's notifications: a toast (title, text) across the top of the screen for 6 s of
// the real clock, one at a time, at most 10 waiting behind it; a click closes it. A toast shown
// while the window is not focused asks for the player's attention. The look is the game's:
// it reads Current() each frame.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

class DesktopNotifications {
public:
    struct Toast {
        std::string title;
        std::string text;
        int serial = 0;   // grows with every toast shown
    };
    static constexpr double kShowSeconds = 6.0;
    static constexpr std::size_t kMaxWaiting = 10;

    // Queues a toast; dropped (logged) when 10 wait already.
    static void Show(const std::string& title, const std::string& text);
    // The toast on screen, if any; the time runs on the real clock.
    static std::optional<Toast> Current();
    static std::size_t waiting();
    // The player closed it: the next one follows.
    static void Close();
    static int shownCount();
    static void ResetForTests();
};

} // namespace platform
