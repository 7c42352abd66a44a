/*
 * Turns the text of a time reply into class-wide values: Read parses into a separate Reply, and
 * Apply copies it over once parsing has succeeded.
 */
#include "startup/GetTimeEvent.h"

#include "core/ReadReply.h"

REPLY_RECORD(GetTimeEvent::Reply, now, nextDay, nextWeek, nextMonth, last_score, last_friend_rank, last_country_rank,
             last_overall_rank, lastWeekOverall, lastWeekCountry, lastWeekFriends)

bool GetTimeEvent::Read(const std::string& text) {
    auto reply = ReadReplyText<Reply>(text);
    if (!reply) return false;
    Apply(*reply);
    return true;
}

// Overwrites all the fields, lists included, so nothing of an earlier reply remains. A new field
// needs a line here too.
void GetTimeEvent::Apply(const Reply& reply) {
    now = reply.now;
    nextDay = reply.nextDay;
    nextWeek = reply.nextWeek;
    nextMonth = reply.nextMonth;
    last_score = reply.last_score;
    last_friend_rank = reply.last_friend_rank;
    last_country_rank = reply.last_country_rank;
    last_overall_rank = reply.last_overall_rank;
    lastWeekOverall = reply.lastWeekOverall;
    lastWeekCountry = reply.lastWeekCountry;
    lastWeekFriends = reply.lastWeekFriends;
}

void GetTimeEvent::ResetForTests() { Apply(Reply{}); }
