/*
 * Get drops its callback uncalled, and onDone ignores its argument.
 */
#include "startup/PlayerInfo.h"

bool PlayerInfo::Get(const std::string&, std::function<void(PlayerInfo*)>) { return false; }

void PlayerInfo::onDone(PlayerInfo*) {}
