#pragma once
// The profile reply for a player the inbox has met (name, country, picture, level); none
// for a player it does not know. The leaderboards' profile page falls back to it.
#include <optional>
#include <string>

#include "tools/devserver/Router.h"

namespace devserver {

class Database;

std::optional<DevResponse> InboxProfile(Database& db, const std::string& id);

} // namespace devserver
