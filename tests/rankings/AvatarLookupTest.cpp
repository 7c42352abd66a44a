/*
 * Checks avatar lookups against a loopback server: a lookup first asks the info page about a
 * player, then downloads the picture whose address the reply names, and hands both to the caller's
 * callback. ServeInfo decides what the info page says, Into records a callback in an Answer, and
 * Answers runs game time until the callbacks have come. The request counts at the two addresses
 * then tell whether an answer was shared, taken from the cache or asked for again. ServeInfo has
 * to run before the lookup it is meant for.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "engine/render/Texture2D.h"

namespace {

std::string Png() {
    engine::Texture2D picture(4, 4);
    picture.SetPixels(std::vector<engine::Color>(16, engine::Color(0.0f, 1.0f, 0.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// What a callback delivered. The count tells a missing answer (0) from a repeated one (2 or more).
// No reply means that the lookup failed, while a reply with a null picture means that the player
// is known but has no picture to show.
struct Answer {
    int calls = 0;
    std::string id;
    std::optional<PlayerInfoReply> reply;
    AvatarManager::Picture picture;
};

class AvatarLookupTest : public RankingsFixture {
protected:
    const std::string info = "get_player_info.jsp";

    void SetUp() override {
        RankingsFixture::SetUp();
        http.On("/pic", LoopbackReply::Ok(Png(), "image/png"));
    }
    // Every id answers with an avatar at "/pic?u=<id>", or with avatarUrl when given.
    void ServeInfo(std::optional<std::string> avatarUrl = std::nullopt, std::string gate = "") {
        // The arguments are captured by value because the handler runs long after this call has
        // returned. The id is escaped in the address since a suffixed id contains "#", which would
        // otherwise begin the URL's fragment and cut the query short.
        http.On(Path(info), [=, this](const LoopbackRequest& r) {
            nlohmann::json j = {{"error", ""}, {"name", r.Field("userID")},
                                {"avatar_url", avatarUrl ? *avatarUrl : http.Url("/pic") + "?u=" + engine::WebForm::Escape(r.Field("userID"))}};
            auto reply = LoopbackReply::Ok(j.dump());
            // With an empty gate the reply goes out at once; with a name it is held until
            // http.Open is called with that name.
            reply.gate = gate;
            return reply;
        });
    }
    AvatarManager::AvatarCallback Into(Answer& a) {
        // The Answer is captured by reference, so it must stay where it is until the callback has
        // run. A vector of answers therefore gets its full size before Into sees its elements.
        return [&a](const std::string& id, const std::optional<PlayerInfoReply>& reply, AvatarManager::Picture p) {
            ++a.calls;
            a.id = id;
            a.reply = reply;
            a.picture = std::move(p);
        };
    }
    // Game time runs until every lookup answered (a bounded number of frames).
    void Answers(const std::vector<Answer*>& answers) {
        // A failed assertion here leaves only this helper, not the test that called it, so the
        // test's own checks still run on whatever has arrived.
        ASSERT_TRUE(Until(
            [&] {
                // Game time moves 0.1 s with each poll, so that waits and time-outs inside the
                // lookup can run out.
                clock->Advance(0.1);
                for (auto* a : answers)
                    if (a->calls == 0) return false;
                return true;
            },
            3000));
    }
};

TEST_F(AvatarLookupTest, TenAsksForOnePlayerMakeOneRequestAndShareTheAnswer) {
    ServeInfo();
    std::vector<Answer> answers(10);
    // All ten asks are made before a frame runs, so none of them can be served by a finished
    // lookup. One request at each address means that they joined the same pending one.
    for (auto& a : answers) AvatarManager::GetAvatar("bob", Into(a));
    std::vector<Answer*> all;
    for (auto& a : answers) all.push_back(&a);
    Answers(all);
    EXPECT_EQ(http.Count(Path(info)), 1);
    EXPECT_EQ(http.Count("/pic"), 1);
    const auto sent = http.RequestsTo(Path(info))[0];
    EXPECT_EQ(FieldNames(sent), (std::vector<std::string>{"myID", "userID", "bundle", "version"}));
    // The plain id goes out with a suffix added, yet the callback gets "bob" back as it was asked.
    // The reply's name carries the suffix only because ServeInfo echoes the userID field.
    EXPECT_EQ(sent.Field("userID"), "bob_#$_com.tavrosk.brimhalt");
    EXPECT_EQ(sent.Field("version"), "1");
    for (auto& a : answers) {
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(a.id, "bob");
        ASSERT_TRUE(a.reply);
        EXPECT_EQ(a.reply->name, "bob_#$_com.tavrosk.brimhalt");
        ASSERT_NE(a.picture, nullptr);
        // This compares the pictures themselves, not their pixels: all ten callers hold the same
        // object.
        EXPECT_EQ(a.picture, answers[0].picture);
    }
}

TEST_F(AvatarLookupTest, SizesAreLookedUpApartAndSuffixedIdsGoUnchanged) {
    ServeInfo();
    Answer small, large;
    AvatarManager::GetAvatar("ann_#$_com.tavrosk.helvane", AvatarManager::AvatarSize::Small, Into(small));
    AvatarManager::GetAvatar("ann_#$_com.tavrosk.helvane", AvatarManager::AvatarSize::Large, Into(large));
    Answers({&small, &large});
    EXPECT_EQ(http.Count(Path(info)), 2);
    for (const auto& r : http.RequestsTo(Path(info))) EXPECT_EQ(r.Field("userID"), "ann_#$_com.tavrosk.helvane");
    std::vector<std::string> sizes;
    for (const auto& r : http.RequestsTo("/pic")) sizes.push_back(r.Field("size"));
    // The two downloads may arrive in either order, so the sizes are sorted before comparing. They
    // are text, which puts "128" before "32".
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::string>{"128", "32"}));
    EXPECT_NE(small.picture, nullptr);
    EXPECT_NE(large.picture, nullptr);
}

TEST_F(AvatarLookupTest, NoAvatarIsKeptAndNullIsForgotten) {
    // An empty avatar address is a valid answer, a player without a picture, and is kept: the
    // second ask adds no request.
    ServeInfo(std::string(""));
    Answer first, second;
    AvatarManager::GetAvatar("bob", Into(first));
    Answers({&first});
    ASSERT_TRUE(first.reply);
    EXPECT_EQ(first.picture, nullptr);
    AvatarManager::GetAvatar("bob", Into(second));
    Answers({&second});
    EXPECT_TRUE(second.reply);
    EXPECT_EQ(http.Count(Path(info)), 1);   // from the cache

    // The text "null" as an address makes the lookup fail, and a failure is not kept. Carl is
    // therefore asked for twice, which with bob's single request makes 3.
    ServeInfo(std::string("null"));
    Answer third, fourth;
    AvatarManager::GetAvatar("carl", Into(third));
    Answers({&third});
    EXPECT_FALSE(third.reply);
    EXPECT_EQ(third.picture, nullptr);
    AvatarManager::GetAvatar("carl", Into(fourth));
    Answers({&fourth});
    EXPECT_EQ(http.Count(Path(info)), 3);   // asked again
}

TEST_F(AvatarLookupTest, AtMostSixLookupsAreInFlight) {
    // The held replies stay open through two runs of 20 steps of 0.25 s, 10 s of game time, so the
    // time-out is raised well above that to keep the lookups from failing.
    AvatarManager::HttpTimeoutSeconds = 30.0;
    ServeInfo(std::string(""), "held");
    std::vector<Answer> answers(7);
    for (int i = 0; i < 7; ++i) AvatarManager::GetAvatar("p" + std::to_string(i), Into(answers[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 20; ++i) {
        clock->Advance(0.25);
        engine::Engine::Step();
    }
    ASSERT_TRUE(http.WaitForCount(Path(info), 6));
    // Another 20 steps give the seventh lookup every chance to start while six are held. That the
    // count stays at 6 shows it is queued, and it goes out after the gate opens, making 7.
    for (int i = 0; i < 20; ++i) {
        clock->Advance(0.25);
        engine::Engine::Step();
    }
    EXPECT_EQ(http.Count(Path(info)), 6);
    http.Open("held");
    std::vector<Answer*> all;
    for (auto& a : answers) all.push_back(&a);
    Answers(all);
    EXPECT_EQ(http.Count(Path(info)), 7);
}

TEST_F(AvatarLookupTest, EachFaultIsAFailureAndIsForgotten) {
    for (Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        // Each round begins from the normal host, whatever the fault before it has set. The same
        // id can be used every time only because failures are forgotten: a kept one would answer
        // without ever meeting the next fault.
        PointAt(http.host());
        LoopbackHttpServer closed;
        AvatarManager::HttpTimeoutSeconds = 0.5;
        Inject(fault, info, closed);
        Answer a;
        AvatarManager::GetAvatar("bob", Into(a));
        Answers({&a});
        EXPECT_EQ(a.calls, 1);
        EXPECT_FALSE(a.reply);
        EXPECT_EQ(a.picture, nullptr);
        EXPECT_TRUE(AvatarManager::Instance->requests.empty());
    }
    PointAt(http.host());
    // Here the transport works and the page itself refuses: a reply with a non-empty error counts
    // as a failure too, and its text is logged together with the id.
    http.On(Path(info), LoopbackReply::Ok(R"({"error":"banned"})"));
    Answer refused;
    AvatarManager::GetAvatar("bob", Into(refused));
    Answers({&refused});
    EXPECT_FALSE(refused.reply);
    EXPECT_TRUE(log.Contains("com.tavrosk.brimhalt: banned->bob"));
}

TEST_F(AvatarLookupTest, AFailedDownloadAnswersWithoutAPictureAndAGivenUpOneEndsTheLookup) {
    http.On("/gone", LoopbackReply::Status(404));
    ServeInfo(http.Url("/gone") + "?x=1");
    Answer first;
    AvatarManager::GetAvatar("bob", Into(first));
    Answers({&first});
    ASSERT_TRUE(first.reply);
    EXPECT_EQ(first.picture, nullptr);
    EXPECT_TRUE(log.Contains("Prepare to deprecate this"));
    // The download manager tries twice more, then gives the address up.
    ASSERT_TRUE(Until([] { return !DownloadManager::faild.empty(); }, 3000));
    Answer second;
    // A different player keeps bob's cached answer out of the way, so this lookup goes through the
    // info page and then meets an address that has already been given up. The reply still arrives,
    // only without a picture.
    AvatarManager::GetAvatar("carl", Into(second));   // same picture address
    Answers({&second});
    ASSERT_TRUE(second.reply);
    EXPECT_EQ(second.picture, nullptr);
    EXPECT_TRUE(log.Contains("the avatar of carl could not be downloaded"));
}

} // namespace
