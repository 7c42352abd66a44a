#pragma once
// The stand-in's weekly time event: the time to next Monday and last week's results from
// "weekly_results.json", a file a person edits (a stand-in week for every player, replaced for
// a player by an entry under that player's id).
#include <string>

#include "tools/devserver/Router.h"

namespace devserver {

class StateStore;

inline const std::string kWeeklyResultsFile = "weekly_results.json";

const std::string& DefaultWeeklyResults();
DevResponse WeeklyTimeEvent(const StateStore& state, const DevRequest& request);

} // namespace devserver
