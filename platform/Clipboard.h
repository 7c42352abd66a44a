#pragma once
// The system clipboard: SDL's while a window is open, else a text kept in memory (headless
// runs and tests). Main thread only.
#include <string>

namespace platform {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
    static void ResetForTests();
};

} // namespace platform
