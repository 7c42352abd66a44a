#pragma once
// What the club pages decide, apart from the widgets that show it: tier pictures, the
// countdown text, list orders and windows, the tier preselection, the reward bar's goal and
// the texts built from a club.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "social/ClubEventResults.h"
#include "social/ClubRecords.h"

namespace club_pages {

// The event tier picture: 1 silver, 2 gold, 3 platinum, anything else the plain one.
std::string EventImageName(int type);
// The tier picture of a club's event ("event" without a club or an event).
std::string EventImageName(const DriftClubInfo* club);

// The time left as " Nd Nh Nm Ns" (hours, minutes, seconds in their ranges).
std::string CountdownText(std::int64_t secondsLeft);
// Writes the countdown into text only when the whole second differs from the last one
// written; says whether it wrote. last starts below any second.
bool WriteCountdown(std::int64_t secondsLeft, std::int64_t& last, std::string& text);

// Copies in the orders the pages show: results by score and clubs by points, highest first,
// ties in the given order.
std::vector<GetScorePlayer3> SortedResults(const std::vector<GetScorePlayer3>& results);
std::vector<std::shared_ptr<DriftClub>> SortedClubs(const std::vector<std::shared_ptr<DriftClub>>& clubs);

// The entry row i of a list shows when the list is scrolled to index: index + i - 1, or -1
// when that falls outside count entries.
int RowEntry(int index, int row, int count);

// The tier the tier page opens on for the club's event type (-1: none).
int PreselectedTier(int eventType);
// Whether the action button shows on a tier for the club's event type (-1: none).
bool BuyButtonShown(int eventType, int tier);
// The reward bar's goal, 0 to 100, for the club's points toward 25000.
int ProgressToReach(int points);

// The search button shows (else the reset button) for the typed text and the last search.
bool SearchButtonShown(const std::string& typed, const std::string& lastSearch);

// The message after a club was created; a private club's PIN on a line of its own.
std::string CreatedClubMessage(const DriftClub& club);
// The owner page's line: the club's name, a private club's PIN after it.
std::string OwnedClubText(const DriftClub& club);

// A presence value as the member rows show it.
enum class Presence { Hidden, Offline, Online, Away };
Presence PresenceOf(int status);
// Whether a chat status counts as online for the member count (online or playing).
bool CountsOnline(int status);

// The count of members ticked for a kick, and their ids in list order.
std::vector<std::string> SelectedIds(const ClubMembers& members);

} // namespace club_pages
