/*
 * Keeps one presence flag and one property map for the whole program; a property can be set at any
 * time but is reported only while the player exists, and removing the player clears the map.
 */
#include "platform/LocalPlayerProperties.h"

namespace platform {

bool LocalPlayerProperties::exists_ = false;
std::map<std::string, std::string> LocalPlayerProperties::properties_;

bool LocalPlayerProperties::LocalPlayerExists() { return exists_; }

bool LocalPlayerProperties::HasCustomProperty(const std::string& key) {
    return exists_ && properties_.count(key) > 0;
}

void LocalPlayerProperties::SetLocalPlayer(bool exists) {
    exists_ = exists;
    if (!exists) properties_.clear();
}

void LocalPlayerProperties::SetCustomProperty(const std::string& key, const std::string& value) {
    properties_[key] = value;
}

void LocalPlayerProperties::Reset() {
    exists_ = false;
    properties_.clear();
}

} // namespace platform
