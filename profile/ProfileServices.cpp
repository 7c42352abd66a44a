#include "profile/ProfileServices.h"

#include <map>

namespace {

// Until the preference profiles exist: an in-memory store.
std::map<std::string, int>& LocalInts() {
    static std::map<std::string, int> ints;
    return ints;
}

} // namespace

std::function<std::string()> ProfileServices::UserId;
std::function<int(const std::string&, int)> ProfileServices::GetProfileInt;
std::function<void(const std::string&, int)> ProfileServices::SetProfileInt;
std::function<std::optional<ProfileEconomyEntry>(const std::string&)> ProfileServices::GetEconomyData;

void ProfileServices::ResetToDefaults() {
    UserId = [] { return std::string("default"); };
    LocalInts().clear();
    GetProfileInt = [](const std::string& key, int fallback) {
        auto it = LocalInts().find(key);
        return it == LocalInts().end() ? fallback : it->second;
    };
    SetProfileInt = [](const std::string& key, int value) { LocalInts()[key] = value; };
    GetEconomyData = [](const std::string&) { return std::optional<ProfileEconomyEntry>(); };
}

namespace {
const bool servicesReady = (ProfileServices::ResetToDefaults(), true);
}
