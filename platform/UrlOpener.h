#pragma once
// The device's URL opener: hands an address to the browser or store. Here it logs the
// address and keeps it, so a caller's request can be checked.
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
public:
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& opened();
    static void Reset();
};

} // namespace platform
