// The garage asks the club service for the player's club on every start: a player who joined
// a club between two starts finds it held by the club client, with nothing left on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/HttpPost.h"
#include "social/DriftClubManager.h"

namespace {

class ClubServicePlaythrough : public GarageStartFixture {
protected:
    // The stand-in's port, from the address the game was given.
    static int StandInPort() {
        const std::string url = ConfigFile::InAppVerificationServer();   // http://127.0.0.1:PORT/...
        const auto colon = url.find(':', url.find("//"));
        return colon == std::string::npos ? 0 : std::stoi(url.substr(colon + 1));
    }
    static engine::Picture Crop(const engine::Picture& p, PixelRect r) {
        engine::Picture out;
        out.width = r.w;
        out.height = r.h;
        out.rgba.reserve(static_cast<std::size_t>(r.w) * r.h * 4);
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto row = p.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * p.width + r.x) * 4;
            out.rgba.insert(out.rgba.end(), row, row + static_cast<std::ptrdiff_t>(r.w) * 4);
        }
        return out;
    }
    static nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(StandInPort(), "/BrimhaltIAP/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
};

TEST_F(ClubServicePlaythrough, AClubJoinedBetweenTwoStartsIsHeldAfterTheSecond) {
    const engine::Picture first = Frame();
    bool asked = false;
    for (const auto& line : DevserverLog())
        asked = asked || (line.find("club_info.jsp 200") != std::string::npos);
    EXPECT_TRUE(asked) << "the garage asked for the player's club";
    auto* clubs = DriftClubManager::instance();
    ASSERT_TRUE(clubs);
    EXPECT_FALSE(clubs->joinedClub);

    const std::string me = ConfigFile::UserId();
    ASSERT_FALSE(me.empty());
    ASSERT_EQ(Post("club_create.jsp", {{"userID", "club-owner"}, {"accessToken", "t"}, {"name", "Night Owls"},
                                       {"isPublic", "True"}, {"memberName", "Owner"}, {"bundle", "b"}})["error"],
              "");
    ASSERT_EQ(Post("club_join.jsp", {{"userID", me}, {"accessToken", "t"}, {"club", "Night Owls"}, {"password", ""},
                                     {"name", "Me"}, {"bundle", "b"}})["error"],
              "");

    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return LabelText("CoinsCount") == "500"; }, 15.0));
    ASSERT_TRUE(StepUntil(
        [] {
            auto* m = DriftClubManager::instance();
            return m && m->joinedClub && m->joinedClub->club_info;
        },
        15.0));
    clubs = DriftClubManager::instance();
    EXPECT_EQ(clubs->joinedClub->club_info->name, "Night Owls");
    EXPECT_FALSE(clubs->ownedClub);
    ASSERT_TRUE(clubs->joinedClub->members);
    EXPECT_EQ(clubs->joinedClub->members->size(), 2u);
    RunSeconds(1.0);
    // The second start's garage looks as the first did: no indicator, banner or message up.
    const engine::Picture second = Frame();
    KeepShot(first, "BRIMHALT_CLUB_SHOT", "/tmp/club_first.png");
    KeepShot(second, "BRIMHALT_CLUB_SHOT", "/tmp/club_second.png");
    EXPECT_FALSE(IsOneColour(second));
    // (The wall's flags are left out: their picture follows the country the stand-in reports.)
    for (const PixelRect band : {PixelRect{0, 0, kWidth, 100}, PixelRect{0, 180, 560, 540}, PixelRect{0, 500, kWidth, 220}})
        EXPECT_LT(CountChanged(Crop(first, band), Crop(second, band), 4, 90), 300) << band.y;   // a dialog changes thousands
}

} // namespace
