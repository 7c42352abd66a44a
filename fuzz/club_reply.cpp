// Any bytes as a club service reply, read whole and from its first line: a readable reply
// written and read back writes the same text, and a club information's copies hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "social/ClubEventResults.h"
#include "social/ClubRecords.h"

namespace {

template <class R>
void RoundTrip(const std::string& body, ClubBody part) {
    auto reply = ReadClubReply<R>(body, part);
    if (!reply) return;
    const std::string written = WriteIMRecord(*reply);
    auto again = ReadIMRecord<R>(written);
    if (!again || WriteIMRecord(*again) != written) std::abort();
}

void Info(const std::string& body) {
    auto reply = ReadClubReply<InfoClubReply>(body, ClubBody::Whole);
    if (!reply) return;
    for (const auto& club : {reply->club_join, reply->club_own}) {
        if (!club) continue;
        const auto copy = club->Copy();
        if (copy->GetMemberInfo() != club->GetMemberInfo()) std::abort();
        if (WriteIMRecord(*copy) != WriteIMRecord(*club)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (ClubBody part : {ClubBody::Whole, ClubBody::FirstLine}) {
        RoundTrip<CreateClubReply>(body, part);
        RoundTrip<JoinClubReply>(body, part);
        RoundTrip<SearchClubReply>(body, part);
        RoundTrip<EventUpgradeReply>(body, part);
        RoundTrip<GetScoreResult>(body, part);
        RoundTrip<DriftClubUpdateReply>(body, part);
        RoundTrip<ClubJoinRequestReply>(body, part);
        RoundTrip<InfoClubReply>(body, part);
    }
    Info(body);
    return 0;
}
