/*
 * Checks the locally kept friends and groups lists, both as edits in memory and as JSON text. The
 * tests feed text through Read, change the lists with the add, remove and create calls, and
 * compare what Write or Save gives back, so reading and writing must agree exactly. The first test
 * also goes through the stored preferences and expects no friends saved there beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPrefsWrapper.h"
#include "social/LocalChatLists.h"
#include "support/EngineFixture.h"

class LocalFriendsAndGroups : public EngineFixture {};

TEST_F(LocalFriendsAndGroups, AbsentOrDamagedListsAreEmptyAndSaveAsTheEmptyObject) {
    // Both lists read the same texts, so the fourth carries a fault for each: a numeric FriendId
    // for friends and a textual MaxLimit for groups.
    const std::string texts[] = {"", "not json", "[1]", R"({"a":{"FriendId":5,"MaxLimit":"x"}})", R"({"a":3})"};
    for (const auto& text : texts) {
        LocalFriends friends;
        friends.Read(text);
        EXPECT_TRUE(friends.MyFriends.empty()) << text;
        LocalGroups groups;
        groups.Read(text);
        EXPECT_TRUE(groups.MyGroups.empty()) << text;
    }
    LocalFriends friends;
    friends.Load();
    friends.Save();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("MyFriends"), "{}");
}

TEST_F(LocalFriendsAndGroups, AnEmptyKeyIsSkippedAndGoneAtTheNextSave) {
    LocalFriends friends;
    friends.Read(R"({"":{"FriendId":""},"Ann":{"FriendId":"Ann","ChannelName":"Global","LastUpdated":"5"}})");
    ASSERT_EQ(friends.MyFriends.size(), 1u);
    EXPECT_EQ(friends.Write(), R"({"Ann":{"FriendId":"Ann","ChannelName":"Global","LastUpdated":"5"}})");
}

TEST_F(LocalFriendsAndGroups, FriendsAddedOnceAndRemovedOnce) {
    LocalFriends friends;
    AddFriendMessage request;
    request.Sender = "Ann";
    request.ChannelName = "Global";
    EXPECT_TRUE(friends.AddFriend(request, "100"));
    // A repeated add is refused outright: the entry keeps the time "100" and is not refreshed to
    // "200".
    EXPECT_FALSE(friends.AddFriend(request, "200"));
    ASSERT_NE(friends.Find("Ann"), nullptr);
    EXPECT_EQ(friends.Find("Ann")->LastUpdated, "100");
    EXPECT_TRUE(friends.RemoveFriend("Ann"));
    EXPECT_FALSE(friends.RemoveFriend("Ann"));
    EXPECT_TRUE(friends.MyFriends.empty());
}

TEST_F(LocalFriendsAndGroups, GroupsMadeHereNamedAndChosenInOrder) {
    LocalGroups groups;
    EXPECT_FALSE(groups.CreateGroup("", "u1", "1"));
    EXPECT_TRUE(groups.MyGroups.empty());
    const auto crew = groups.CreateGroup("Crew", "u1", "1700");
    ASSERT_TRUE(crew);
    EXPECT_EQ(crew->GroupId, "u1_Crew");
    EXPECT_EQ(crew->Owner, "u1");
    EXPECT_EQ(crew->Members, std::vector<std::string>{"u1"});
    EXPECT_EQ(crew->MaxLimit, 5);

    Group other;                          // a second group of the same name, from an invitation
    other.GroupId = "u9_Crew";
    other.GroupName = "Crew";
    other.Members = {"u9", "u2"};
    // Duplicates are judged by GroupId, not by name, so this second "Crew" is accepted once.
    // Joining appends the given user to the members that came with the invitation.
    EXPECT_TRUE(groups.AddGroup(other, "u1"));
    EXPECT_FALSE(groups.AddGroup(other, "u1"));
    EXPECT_EQ(groups.Find("u9_Crew")->Members, (std::vector<std::string>{"u9", "u2", "u1"}));
    EXPECT_EQ(groups.GetGroupByName("Crew")->GroupId, "u1_Crew");
    EXPECT_EQ(groups.GetGroupByName("None"), nullptr);

    // Only u1_Crew lacks u2, since u9_Crew already has that member. u1 belongs to both groups, so
    // there is nothing to offer.
    EXPECT_EQ(groups.GroupsToInvite("u2"), std::vector<std::string>{"Crew"});
    EXPECT_TRUE(groups.GroupsToInvite("u1").empty());
    EXPECT_TRUE(groups.AddMember("u1_Crew", "u2"));
    // Adding a member who is already there still succeeds; false means that the group id is
    // unknown.
    EXPECT_TRUE(groups.AddMember("u1_Crew", "u2"));
    EXPECT_TRUE(groups.GroupsToInvite("u2").empty());
    EXPECT_FALSE(groups.AddMember("nope", "u2"));
    EXPECT_TRUE(groups.RemoveMember("u1_Crew", "u2"));
    EXPECT_FALSE(groups.RemoveMember("nope", "u2"));

    LocalGroups read;
    read.Read(groups.Write());
    ASSERT_EQ(read.MyGroups.size(), 2u);
    EXPECT_EQ(read.MyGroups[0].first, "u1_Crew");
    EXPECT_EQ(read.Write(), groups.Write());
    EXPECT_TRUE(read.RemoveGroup(other));
    EXPECT_FALSE(read.RemoveGroup(other));
}
