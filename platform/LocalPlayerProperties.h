#pragma once
// The room service's local player and its custom properties, as far as the screens read
// them: whether a local player exists and whether it carries a property.
#include <map>
#include <string>

namespace platform {

class LocalPlayerProperties {
public:
    static bool LocalPlayerExists();
    static bool HasCustomProperty(const std::string& key);

    // The room client's side (and the tests').
    static void SetLocalPlayer(bool exists);
    static void SetCustomProperty(const std::string& key, const std::string& value);
    static void Reset();

private:
    static bool exists_;
    static std::map<std::string, std::string> properties_;
};

} // namespace platform
