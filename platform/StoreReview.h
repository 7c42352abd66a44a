#pragma once
// Stand-in for the store's review prompt: the game draws it (a presenter) and answers with
// Rate, which opens the game's store page, or Later. Main thread only.
#include <functional>
#include <string>

namespace platform {

class StoreReview {
public:
    static void Ask(const std::string& title, const std::string& message);
    static bool IsShown();
    static std::string Title();
    static std::string Message();
    static int AskedCount();

    static void Rate();
    static void Later();

    static void SetPresenter(std::function<void()> presenter);
    static void ResetForTests();
};

} // namespace platform
