#include "platform/UrlOpener.h"

#include "engine/Log.h"

namespace platform {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}

} // namespace

void UrlOpener::OpenURL(const std::string& url) {
    engine::Logger::Log("Opening URL " + url);
    Opened().push_back(url);
}

const std::vector<std::string>& UrlOpener::opened() { return Opened(); }

void UrlOpener::Reset() { Opened().clear(); }

} // namespace platform
