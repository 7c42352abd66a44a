#pragma once
// The device's URL opener: hands an address to the browser or store. Every address is logged
// and kept, so a caller's request can be checked. With the desktop opener on (a window is
// open), http and https addresses go to "xdg-open" as its one argument, started without a
// shell; other schemes are refused.
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& opened();
    static void Reset();

    static void SetDesktopOpener(bool on);
    // Whether the desktop opener may take the address (http or https, no control characters).
    static bool Openable(const std::string& url);
    // The program started for an address; tests point it elsewhere.
    static void SetOpenerProgram(const std::string& program);
    // Waits until every started opener has ended (tests).
    static void WaitForOpeners();
};

} // namespace platform
