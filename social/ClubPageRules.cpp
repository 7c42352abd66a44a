/*
 * Holds the decisions and texts of the club pages as plain functions that keep no state and touch
 * no widgets. Pages pass in records or numbers and get back a sorted copy, a row's entry, a tier
 * or a finished string. WriteCountdown is the one that changes its arguments: the caller keeps the
 * last second and the text between calls.
 */
#include "social/ClubPageRules.h"

#include <algorithm>

namespace club_pages {

std::string EventImageName(int type) {
    switch (type) {
    case 1: return "event_silver";
    case 2: return "event_gold";
    case 3: return "event_plat";
    default: return "event";
    }
}

std::string EventImageName(const DriftClubInfo* club) {
    if (!club || !club->club_event) return "event";
    return EventImageName(static_cast<int>(club->club_event->type));
}

std::string CountdownText(std::int64_t secondsLeft) {
    // A time already past shows as zero. For example, 93784 seconds gives 1 day, 26 % 24 = 2
    // hours, 1563 % 60 = 3 minutes and 4 seconds, so " 1d 2h 3m 4s".
    if (secondsLeft < 0) secondsLeft = 0;
    const std::int64_t days = secondsLeft / 86400;
    const std::int64_t hours = secondsLeft / 3600 % 24;
    const std::int64_t minutes = secondsLeft / 60 % 60;
    const std::int64_t seconds = secondsLeft % 60;
    return " " + std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes) + "m " +
           std::to_string(seconds) + "s";
}

bool WriteCountdown(std::int64_t secondsLeft, std::int64_t& last, std::string& text) {
    if (secondsLeft == last) return false;
    last = secondsLeft;
    text = CountdownText(secondsLeft);
    return true;
}

std::vector<GetScorePlayer3> SortedResults(const std::vector<GetScorePlayer3>& results) {
    auto sorted = results;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GetScorePlayer3& a, const GetScorePlayer3& b) { return a.score > b.score; });
    return sorted;
}

std::vector<std::shared_ptr<DriftClub>> SortedClubs(const std::vector<std::shared_ptr<DriftClub>>& clubs) {
    std::vector<std::shared_ptr<DriftClub>> sorted;
    sorted.reserve(clubs.size());
    // Null clubs are dropped before the sort because the comparison dereferences both pointers.
    // The result can therefore be shorter than the input.
    for (const auto& club : clubs)
        if (club) sorted.push_back(club);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::shared_ptr<DriftClub>& a, const std::shared_ptr<DriftClub>& b) { return a->point > b->point; });
    return sorted;
}

int RowEntry(int index, int row, int count) {
    // The list index counts from 1: index 1, row 0 is entry 0, and index 3, row 2 is entry 4,
    // which gives -1 when count is 4. The sum is made in long long so it cannot overflow int.
    const long long entry = static_cast<long long>(index) + row - 1;
    return entry >= 0 && entry < count ? static_cast<int>(entry) : -1;
}

// Opens one tier above the club's present one, stopping at 3: -1 and 0 give 1, 1 gives 2, 2 and up
// give 3.
int PreselectedTier(int eventType) {
    if (eventType <= 0) return 1;
    if (eventType == 1) return 2;
    return 3;
}

// Only tiers above the present one show the button. With event type 2, tier 3 shows it and tiers 1
// and 2 do not.
bool BuyButtonShown(int eventType, int tier) { return eventType < 0 || eventType < tier; }

int ProgressToReach(int points) {
    const float share = static_cast<float>(points) / 25000.0f * 100.0f;
    // The fraction is cut off, not rounded: 12500 points give 50, 200 points give 0.8 and so 0,
    // and 30000 points are held at 100.
    return static_cast<int>(std::clamp(share, 0.0f, 100.0f));
}

bool SearchButtonShown(const std::string& typed, const std::string& lastSearch) {
    // Empty text shows the search button even when the last search was empty too.
    return typed.empty() || typed != lastSearch;
}

std::string CreatedClubMessage(const DriftClub& club) {
    std::string message = club.name + " Club created successfully.";
    if (!club.isPublic) message += "\n Your Password is : " + club.password;
    return message;
}

std::string OwnedClubText(const DriftClub& club) {
    std::string text = club.name;
    if (!club.isPublic) text += ".\nPIN : " + club.password;
    return text;
}

Presence PresenceOf(int status) {
    switch (status) {
    case 0: return Presence::Offline;
    case 2:
    case 6: return Presence::Online;
    case 3: return Presence::Away;
    default: return Presence::Hidden;
    }
}

// Must name the same values that PresenceOf maps to Online, or the count and the rows would
// disagree.
bool CountsOnline(int status) { return status == 2 || status == 6; }

std::vector<std::string> SelectedIds(const ClubMembers& members) {
    std::vector<std::string> ids;
    for (const auto& member : members)
        if (member && member->selected) ids.push_back(member->profileID);
    return ids;
}

} // namespace club_pages
