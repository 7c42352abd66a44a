// The club records: what a copy shares, the owner and member tests, and reading replies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/ConfigFile.h"
#include "social/ClubRecords.h"

namespace {

std::shared_ptr<DriftClubMember> MemberWithId(const std::string& id) {
    auto m = std::make_shared<DriftClubMember>();
    m->profileID = id;
    return m;
}

// A record with a null event and no member list is copied first, because Copy has to keep both
// absent. The full record then shows the depth of a copy: the club and the event become new
// objects and the member list a new vector, while its entries are the same shared pointers.
TEST(DriftClubRecords, ACopyOwnsItsListsAndSharesItsMembers) {
    DriftClubInfo bare;
    bare.club_info = std::make_shared<DriftClub>();
    const auto bareCopy = bare.Copy();
    EXPECT_FALSE(bareCopy->club_event);
    EXPECT_FALSE(bareCopy->members.has_value());
    // An absent list gives an empty id vector here, and so does a present but empty one at the end
    // of the test, so callers of GetMemberInfo can't tell the two apart.
    EXPECT_TRUE(bareCopy->GetMemberInfo().empty());

    DriftClubInfo info;
    info.club_info = std::make_shared<DriftClub>();
    info.club_info->name = "Owls";
    info.club_event = std::make_shared<DriftClubEvent>();
    info.club_event->cars = std::vector<std::string>{"a"};
    info.members = ClubMembers{MemberWithId("x"), MemberWithId("y")};
    info.rank = 4;
    const auto copy = info.Copy();
    EXPECT_NE(copy->club_info, info.club_info);
    EXPECT_EQ(copy->club_info->name, "Owls");
    EXPECT_NE(copy->club_event, info.club_event);
    EXPECT_EQ(copy->rank, 4);

    // Only the copy is changed. Its list goes from two members to one and its cars from one to
    // two, so the old sizes below show that neither vector is shared. The removed entry is the
    // last, which leaves "x" at index 0 in both lists.
    copy->members->pop_back();
    copy->club_event->cars->push_back("b");
    (*copy->members)[0]->name = "renamed";
    EXPECT_EQ(info.members->size(), 2u);
    EXPECT_EQ(info.club_event->cars->size(), 1u);
    EXPECT_EQ((*info.members)[0]->name, "renamed");   // the same member record
    EXPECT_EQ(info.GetMemberInfo(), (std::vector<std::string>{"x", "y"}));

    // An event without a car list must copy as absent, not as an empty list.
    DriftClubEvent noCars;
    EXPECT_FALSE(noCars.Copy()->cars.has_value());
    info.members = ClubMembers{};
    EXPECT_TRUE(info.GetMemberInfo().empty());
}

// The two rules treat the "_#$_" suffix differently. IsOwner cuts it from the club's ownerId and
// compares the rest with the user id as given; IsPlayer compares the whole profileID.
TEST(DriftClubRecords, OwnerAndMemberTests) {
    struct Case {
        std::string ownerId, userId;
        bool owner;
    } owners[] = {
        {"me_#$_com.tavrosk.brimhalt", "me", true},
        {"me", "me", true},
        {"me_#$_b", "me_#$_b", false},   // compared without the suffix
        {"meme_#$_b", "me", false},
        {"", "me", false},
    };
    // "me_#$_b" is cut to "me", which equals the user "me" but not the user "me_#$_b". "meme_#$_b"
    // is cut to "meme", which rules out a match on only part of the id.
    for (const auto& c : owners) {
        DriftClub club;
        club.ownerId = c.ownerId;
        EXPECT_EQ(club_rules::IsOwner(club, c.userId), c.owner) << c.ownerId << " / " << c.userId;
    }
    DriftClubMember member;
    member.profileID = "me_#$_b";
    EXPECT_TRUE(club_rules::IsPlayer(member, "me_#$_b"));
    EXPECT_FALSE(club_rules::IsPlayer(member, "me"));
}

// ReadClubReply gives a result that tests false when the text can't be read, so the tests assert
// it before looking inside wherever later checks depend on it.
TEST(DriftClubRecords, RepliesReadAsTheServiceSendsThem) {
    // An absent error is a success, as an empty one is.
    EXPECT_EQ(ReadClubReply<JoinClubReply>(R"({"message":"hi"})", ClubBody::FirstLine)->error, "");
    // The first line only, or all of it.
    EXPECT_TRUE(ReadClubReply<JoinClubReply>("{\"message\":\"hi\"}\ntrailing", ClubBody::FirstLine));
    // The first line alone would be a valid reply. The text after the line break is what makes it
    // fail when the whole body is parsed.
    EXPECT_FALSE(ReadClubReply<CreateClubReply>("{\"error\":\"\"}\ntrailing", ClubBody::Whole));

    const auto upgrade = ReadClubReply<EventUpgradeReply>(R"({"club_event":{"type":-1}})", ClubBody::Whole);
    ASSERT_TRUE(upgrade && upgrade->club_event);
    EXPECT_EQ(upgrade->club_event->type, DriftClubEventType::None);
    EXPECT_FALSE(upgrade->club_event->cars.has_value());
    // 2147483647 is the largest int32, so it still reads, though 2147483648 is refused for a rank
    // in the table below. The empty car array stays present, unlike the missing one above.
    const auto odd = ReadClubReply<EventUpgradeReply>(R"({"club_event":{"type":2147483647,"cars":[]}})", ClubBody::Whole);
    ASSERT_TRUE(odd && odd->club_event);
    EXPECT_EQ(static_cast<int>(odd->club_event->type), 2147483647);   // kept as sent
    EXPECT_TRUE(odd->club_event->cars && odd->club_event->cars->empty());

    struct Bad {
        const char* what;
        const char* text;
    } bad[] = {
        {"not JSON", "<html>"},
        {"not an object", "[1]"},
        {"number as text", R"({"club":{"rank":"2"}})"},
        {"out of int32", R"({"club":{"rank":2147483648}})"},
        {"member not an object", R"({"club":{"members":[1]}})"},
        {"error not text", R"({"error":5})"},
    };
    // One wrong kind anywhere, even inside a nested member list, refuses the whole reply; no
    // partly filled record comes back.
    for (const auto& b : bad) EXPECT_FALSE(ReadClubReply<CreateClubReply>(b.text, ClubBody::Whole)) << b.what;

    // Absent stays apart from empty.
    const auto absent = ReadClubReply<InfoClubReply>(R"({"club_join":{"club_info":{"ID":3}},"club_own":null})", ClubBody::Whole);
    // A null club_own reads the same as a missing key, while club_join is present although it
    // carries nothing but a club_info.
    ASSERT_TRUE(absent && absent->club_join);
    EXPECT_FALSE(absent->club_own);
    EXPECT_FALSE(absent->club_join->members.has_value());
    EXPECT_FALSE(absent->club_join->club_event);
}

// The ids run from m0 to m9999, so finding m9999 at the back together with the size shows that no
// member was dropped and that the last one kept its place.
TEST(DriftClubRecords, TenThousandMembersRead) {
    nlohmann::json j;
    j["club_join"]["club_info"] = {{"ID", 1}};
    for (int i = 0; i < 10000; ++i) j["club_join"]["members"].push_back({{"profileID", "m" + std::to_string(i)}, {"xp", i}});
    const auto reply = ReadClubReply<InfoClubReply>(j.dump(), ClubBody::Whole);
    ASSERT_TRUE(reply && reply->club_join && reply->club_join->members);
    EXPECT_EQ(reply->club_join->members->size(), 10000u);
    EXPECT_EQ(reply->club_join->GetMemberInfo().back(), "m9999");
}

} // namespace
