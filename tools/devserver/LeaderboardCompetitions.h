#pragma once
// The stand-in's competitions: a list a person edits in "competition.json" (ended ones and the
// running one), answered by id, and the pictures the competitions name.
#include <string>

#include "tools/devserver/Router.h"

namespace devserver {

class StateStore;

inline const std::string kCompetitionFile = "competition.json";
inline const std::string kCompetitionPicture = "competition_picture.jsp";

// The default list: two ended competitions with three winners each and this week's one.
const std::string& DefaultCompetitions();

// "get_competition_2.jsp": no "id" gives the running competition, an "id" that one; "list"
// names the ended ones.
DevResponse CompetitionReply(const StateStore& state, const DevRequest& request);

// A small PNG drawn from the "name" field, the same picture for the same name.
DevResponse CompetitionPicture(const DevRequest& request);

} // namespace devserver
