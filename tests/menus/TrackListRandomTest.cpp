/*
 * Checks the random choice of a track by feeding chosen numbers into the fixture's random source
 * and comparing the names that come back. One test runs a hundred draws over the built-in
 * catalogue, the other puts small catalogues into the shared instance to pin down the filter and
 * its fallback.
 */
#include <string>

#include "MenusFixture.h"
#include "menus/TrackListData.h"

namespace {

class TrackListRandomTest : public MenusFixture {
protected:
    // Every draw 0..99 once.
    std::vector<std::string> DrawAll() {
        std::vector<std::string> names;
        for (std::uint32_t r = 0; r < 100; ++r) {
            random.next = {r};
            names.push_back(TrackListData::GetRandom());
        }
        return names;
    }
};

TEST_F(TrackListRandomTest, RoomsNeverDrawAOnePlayerOrChallengeTrackFromTheShippedCatalogue) {
    // With no shared instance left over from another test, the lookups below only succeed if the
    // shipped data is loaded on demand.
    TrackListData::instance.reset();
    ASSERT_TRUE(TrackListData::GetDataOf("track1"));
    ASSERT_TRUE(TrackListData::GetDataOf("PathChallenge"));
    ASSERT_TRUE(TrackListData::GetDataOf("DrivingTutorial"));
    for (const std::string& name : DrawAll()) {
        const auto track = TrackListData::GetDataOf(name);
        ASSERT_TRUE(track) << name;
        EXPECT_GT(track->maxPlayers, 1) << name;
        EXPECT_NE(track->RoomType, "Challenge") << name;
    }
}

TEST_F(TrackListRandomTest, TheDrawSkipsUnsharableTracksAndFallsBackToAllOfThem) {
    struct Case {
        std::vector<TrackData> tracks;
        std::vector<std::string> drawn;   // for r = 0, 1, 2
    };
    // The draw wraps over the tracks that pass. A and B remain of the first list, so r = 2 gives A
    // again; none of the second passes, so both are drawn and r = 2 gives Solo.
    const std::vector<Case> cases = {
        {{{"A", "", "", 6, "", ""}, {"Solo", "", "", 1, "", ""}, {"B", "", "", 4, "", "Free"}, {"C", "", "", 6, "", "Challenge"}},
         {"A", "B", "A"}},
        {{{"Solo", "", "", 1, "", ""}, {"C", "", "", 6, "", "Challenge"}}, {"Solo", "C", "Solo"}},
    };
    for (const Case& c : cases) {
        auto list = std::make_shared<TrackListData>();
        list->tracks = c.tracks;
        TrackListData::instance = list;
        for (std::uint32_t r = 0; r < c.drawn.size(); ++r) {
            random.next = {r};
            EXPECT_EQ(TrackListData::GetRandom(), c.drawn[r]) << "draw " << r;
        }
    }
}

} // namespace
