// The local social network: its pages through the router (bad input refused, nothing stored),
// and the game's SDK layer against the real stand-in on 127.0.0.1 (login accepted, cancelled
// and failed, the session kept user-only and restored, logout, an unknown token, invitations).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "DeviceUploadsFixture.h"
#include "HttpPost.h"
#include "RouterState.h"
#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "platform/SocialNetwork.h"
#include "social/FacebookManager.h"
#include "social/FacebookUtil.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/SocialTables.h"

namespace {

using platform::SocialNetwork;
using Fields = std::vector<std::pair<std::string, std::string>>;

// ---- the pages

class SocialEndpoints : public ::testing::Test {
protected:
    // Registration has to come first: state.defaults starts out empty, and StoreDefaults just runs
    // what is in it. In the other order no default rows would be stored.
    void SetUp() override {
        devserver::RegisterSocialEndpoints(router, state.state);
        state.StoreDefaults();
    }
    // Hands a request straight to the router. The fields go into form.fields for GET as well as
    // POST, so a page finds its parameters in the same place either way.
    devserver::DevResponse Call(const std::string& method, const std::string& page, const Fields& fields) {
        devserver::DevRequest request;
        request.method = method;
        request.path = "/BrimhaltSocial/" + page;
        request.form.fields = fields;
        request.host = "127.0.0.1:9";
        return router.Handle(request);
    }
    // A fresh account's token.
    std::string Login(const std::string& name, const std::string& device, std::string* id = nullptr) {
        // A reply without the keys gives empty strings, so a refused login shows up as an empty
        // token. Each call is a fresh login, which replaces the token the device had before.
        const auto reply = nlohmann::json::parse(Call("POST", "login", {{"name", name}, {"device", device}}).body);
        if (id) *id = reply.value("id", "");
        return reply.value("access_token", "");
    }
    // The excluded id is empty and matches no account, so every account is counted.
    int Accounts() {
        int n = 0;
        state.db.Read([&] {
            n = static_cast<int>(devserver::SocialAccountsExcept(state.db, "").size());
            return true;
        });
        return n;
    }

    // Declared before router, whose pages work on it, so it is destroyed after the router.
    RouterState state;
    devserver::Router router;
};

TEST_F(SocialEndpoints, ADeviceKeepsItsAccountAndTheOthersAreItsFriendsWithScoresHighestFirst) {
    std::string ann, bob;
    const std::string first = Login("Ann", "device-ann-1", &ann);
    // Same device, new name: the account is kept and renamed, and a new token is handed out.
    const std::string again = Login("Annie", "device-ann-1", &ann);
    const std::string bobToken = Login("Bob", "device-bob-1", &bob);
    EXPECT_EQ(ann.size(), 15u);
    EXPECT_NE(first, again);
    // Three logins but two devices, so two accounts.
    EXPECT_EQ(Accounts(), 2);
    // The old token is gone with the new login.
    EXPECT_EQ(Call("GET", "me", {{"fields", "id,name"}, {"access_token", first}}).status, 401);
    const auto me = nlohmann::json::parse(Call("GET", "me", {{"fields", "friends"}, {"access_token", again}}).body);
    EXPECT_EQ(me["name"], "Annie");
    // The caller is left out of their own friends, which leaves Bob.
    ASSERT_EQ(me["friends"]["data"].size(), 1u);
    EXPECT_EQ(me["friends"]["data"][0]["id"], bob);
    const auto invitable = nlohmann::json::parse(Call("GET", "me", {{"fields", "invitable_friends"}, {"access_token", again}}).body);
    // The 40 people who can be invited are default rows, not accounts; Accounts() above counted
    // only two.
    ASSERT_EQ(invitable["invitable_friends"]["data"].size(), 40u);
    EXPECT_TRUE(invitable["invitable_friends"]["data"][0]["picture"]["data"]["url"].get<std::string>().find("/picture?") !=
                std::string::npos);

    EXPECT_EQ(Call("POST", "me/scores", {{"score", "120"}, {"access_token", again}}).status, 200);
    EXPECT_EQ(Call("POST", "me/scores", {{"score", "900"}, {"access_token", bobToken}}).status, 200);
    // The list holds the caller as well as the friends. Ann posted first with 120 and Bob second
    // with 900, so Bob in front shows that the order comes from the score and not from the time of
    // posting.
    const auto scores =
        nlohmann::json::parse(Call("GET", ConfigFile::FacebookAppId + "/scores", {{"access_token", again}}).body)["data"];
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]["user"]["name"], "Bob");
    EXPECT_EQ(scores[0]["score"], 900);
    EXPECT_EQ(scores[1]["score"], 120);
}

TEST_F(SocialEndpoints, AnInvitationNamesOnlyKnownPeopleAndPicturesAreSizedAndColoured) {
    std::string bob;
    const std::string token = Login("Ann", "device-ann-1");
    Login("Bob", "device-bob-1", &bob);
    const auto reply = nlohmann::json::parse(Call("POST", "apprequests",
                                                  {{"message", "Play Brimhalt"}, {"title", "Play Brimhalt"}, {"data", "BrimhaltInvite"},
                                                   {"to", "900000000000001," + bob + ",123,900000000000001"}, {"access_token", token}})
                                                 .body);
    // Four ids go in and two come out: 900000000000001 is a known person and Bob has an account,
    // 123 is unknown and is dropped, and the repeat of the first id is dropped too.
    EXPECT_EQ(reply["to"], (nlohmann::json{"900000000000001", bob}));
    std::vector<devserver::SocialRequest> stored;
    state.db.Read([&] {
        stored = devserver::RecentSocialRequests(state.db, 5);
        return true;
    });
    ASSERT_EQ(stored.size(), 1u);
    // What is stored is the filtered list, the same as in the reply.
    EXPECT_EQ(stored[0].recipients, (std::vector<std::string>{"900000000000001", bob}));

    // A width of 9999 still gets a picture; a width that is not a number is refused with 400 in
    // the next test.
    const auto picture = Call("GET", "900000000000002/picture", {{"width", "9999"}, {"height", "20"}});
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // An id nobody has and one that is not all digits get the same 404.
    EXPECT_EQ(Call("GET", "123456/picture", {}).status, 404);
    EXPECT_EQ(Call("GET", "12a/picture", {}).status, 404);
}

TEST_F(SocialEndpoints, BadInputGetsAnErrorAndStoresNothing) {
    const std::string token = Login("Ann", "device-ann-1");
    struct Case {
        const char* method;
        const char* page;
        Fields fields;
        int status;
    };
    // Missing or malformed fields get 400, and a missing or unknown token gets 401. Scores must be
    // plain whole numbers, so both 12.5 and 1e9 are refused. Ann's valid token goes with the bad
    // scores and invitations, so it is the field that fails them and not the login.
    const std::vector<Case> cases = {
        {"POST", "login", {{"name", "Bob"}}, 400},
        {"POST", "login", {{"name", std::string(65, 'x')}, {"device", "device-bob-1"}}, 400},
        {"POST", "login", {{"name", "Bob'); DROP TABLE social_accounts;--"}, {"device", "a b"}}, 400},
        {"GET", "me", {{"fields", "friends"}}, 401},
        {"GET", "me", {{"fields", "friends"}, {"access_token", "nope"}}, 401},
        {"POST", "me/scores", {{"score", "12.5"}, {"access_token", token}}, 400},
        {"POST", "me/scores", {{"score", "1e9"}, {"access_token", token}}, 400},
        {"POST", "me/scores", {{"access_token", token}}, 400},
        {"POST", "apprequests", {{"message", "m"}, {"title", "t"}, {"data", "d"}, {"to", "1,x"}, {"access_token", token}}, 400},
        {"POST", "apprequests", {{"message", "m"}, {"access_token", token}}, 400},
        {"GET", "900000000000002/picture", {{"width", "big"}}, 400},
    };
    for (const auto& c : cases) {
        const auto reply = Call(c.method, c.page, c.fields);
        EXPECT_EQ(reply.status, c.status) << c.page << " " << reply.body;
        const auto j = nlohmann::json::parse(reply.body, nullptr, false);
        // Every refusal has the same shape, an error object with a message text. Parsing without
        // exceptions lets a body that is not JSON fail this check and not end the test.
        EXPECT_TRUE(j.is_object() && j["error"].is_object() && j["error"]["message"].is_string()) << reply.body;
    }
    // For an unknown token the error carries the number 190 in its body, besides the 401 status.
    EXPECT_EQ(nlohmann::json::parse(Call("GET", "me", {{"access_token", "nope"}}).body)["error"]["code"], 190);
    // Only Ann's own login left an account, and the empty score list below shows that none of the
    // bad scores was kept.
    EXPECT_EQ(Accounts(), 1);
    const auto scores = nlohmann::json::parse(Call("GET", ConfigFile::FacebookAppId + "/scores", {{"access_token", token}}).body);
    EXPECT_TRUE(scores["data"].empty());
}

// ---- the layer against the stand-in

class SocialNetworkLayer : public DeviceUploadsFixture {
protected:
    void SetUp() override {
        DeviceUploadsFixture::SetUp();
        // SocialNetwork is static, so whatever an earlier test left is dropped before it is
        // configured with this test's folder.
        SocialNetwork::ResetForTests();
        Configure(data->path());
    }
    void TearDown() override {
        SocialNetwork::ResetForTests();
        DeviceUploadsFixture::TearDown();
    }
    // Sets up the layer as a program start would: the server's address, the folder that holds the
    // session file, a source for the player's name and an optional question to put before a login.
    // Init answers through a callback, so the helper runs until that has come. Calling it again
    // with the same folder stands for the next start.
    void Configure(const std::string& folder, SocialNetwork::Prompt prompt = nullptr) {
        SocialNetwork::Configure({ConfigFile::SocialGraph(), folder, [] { return std::string("Ann"); }, std::move(prompt)});
        bool done = false;
        SocialNetwork::Init([&] { done = true; }, nullptr);
        ASSERT_TRUE(Until([&] { return done; }));
    }
    // A cancelled or failed login is still a result. The optional stays empty only if no answer
    // came in time, which is why the tests assert on it before looking inside.
    std::optional<SocialNetwork::Result> Login() {
        std::optional<SocialNetwork::Result> out;
        SocialNetwork::LogInWithPermissions({"public_profile"}, [&](const SocialNetwork::Result& r) { out = r; });
        Until([&] { return out.has_value(); });
        return out;
    }
    // Sends one Graph query and waits for its answer. If none comes, the test fails here and the
    // caller gets a Result with the error "no answer", so its fields can still be read.
    SocialNetwork::Result Graph(const std::string& query, SocialNetwork::Method method = SocialNetwork::Method::Get,
                                const SocialNetwork::Fields& form = {}) {
        std::optional<SocialNetwork::Result> out;
        SocialNetwork::API(query, method, [&](const SocialNetwork::Result& r) { out = r; }, form);
        EXPECT_TRUE(Until([&] { return out.has_value(); }));
        return out.value_or(SocialNetwork::Result{"no answer", "", false});
    }
    // Reads the token from the session file, since the layer does not hand it out. It is empty
    // when the file is absent or ReadSession refuses it.
    std::string SessionToken() {
        std::string text;
        engine::AtomicFile::ReadAll(data->File(SocialNetwork::kSessionFile), text);
        const auto s = SocialNetwork::ReadSession(text);
        return s ? s->token : "";
    }
};

TEST_F(SocialNetworkLayer, ALoginKeepsAUserOnlySessionThatTheNextStartRestoresAndLogoutDeletes) {
    const auto result = Login();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "");
    EXPECT_TRUE(SocialNetwork::IsLoggedIn());
    EXPECT_EQ(SocialNetwork::UserName(), "Ann");
    EXPECT_EQ(SocialNetwork::UserId().size(), 15u);
    const std::string token = SessionToken();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(result->rawResult.find(token), std::string::npos) << "the client never sees the token";
    struct stat st {};
    ASSERT_EQ(::stat(data->File(SocialNetwork::kSessionFile).c_str(), &st), 0);
    // The mask keeps the nine permission bits; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto me = nlohmann::json::parse(Graph("me?fields=id,name").rawResult);
    EXPECT_EQ(me["id"], SocialNetwork::UserId());
    // Checked after a Graph query, so a request that needed the token has gone by without its
    // being logged.
    EXPECT_EQ(log.CountContaining(token), 0);

    // The next start of the program reads the session back.
    const std::string id = SocialNetwork::UserId();
    // Forgets what is in memory but leaves the file, so the login that comes back after Configure
    // can only have been read from disk.
    SocialNetwork::ResetForTests();
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());
    Configure(data->path());
    EXPECT_TRUE(SocialNetwork::IsLoggedIn());
    EXPECT_EQ(SocialNetwork::UserId(), id);

    SocialNetwork::LogOut();
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());
    EXPECT_FALSE(std::filesystem::exists(data->File(SocialNetwork::kSessionFile)));
    // With no session the query is answered with an error of its own, and the callback still runs.
    EXPECT_EQ(Graph("me").error, "Not logged in");
}

TEST_F(SocialNetworkLayer, CancelledAndFailedLoginsAnswerWithoutASession) {
    bool asked = false;
    // The question is given the name that Configure supplies and is answered with no at once,
    // which stands for a player who backs out.
    Configure(data->path(), [&](const std::string& name, std::function<void(bool)> answer) {
        asked = name == "Ann";
        answer(false);
    });
    auto cancelled = Login();
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(asked);
    // Cancelling is not an error: the flag is set and the error text stays empty.
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_EQ(cancelled->error, "");
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());

    // The script outlives the Configure that follows it. This time there is no question, so the
    // login goes ahead and fails as scripted.
    SocialNetwork::SetScript({.failLogin = true});
    Configure(data->path());
    auto failed = Login();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->error.empty());
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());
    EXPECT_FALSE(std::filesystem::exists(data->File(SocialNetwork::kSessionFile)));
}

TEST_F(SocialNetworkLayer, AnUnknownTokenAndABrokenSessionFileAreReportedNotHalfRead) {
    ASSERT_TRUE(engine::AtomicFile::Write(data->File(SocialNetwork::kSessionFile),
                                          R"({"id": "123456789012345", "name": "Ann", "token": "stale"})"));
    Configure(data->path());
    // A well-formed session file counts as logged in without asking the server. That the token is
    // no longer good comes out with the first query below.
    ASSERT_TRUE(SocialNetwork::IsLoggedIn());
    EXPECT_EQ(Graph("me").error, "Invalid access token");

    ASSERT_TRUE(engine::AtomicFile::Write(data->File(SocialNetwork::kSessionFile), R"({"id": "1", "name": "Ann"})"));
    // Drops the session restored above; otherwise the check for not being logged in would depend
    // on the earlier file.
    SocialNetwork::ResetForTests();
    Configure(data->path());
    EXPECT_FALSE(SocialNetwork::IsLoggedIn());
    EXPECT_TRUE(log.Contains("the session file does not read"));
}

TEST_F(SocialNetworkLayer, AnInvitationNamesThePresetIdsAndHeldAnswersWaitForRelease) {
    ASSERT_TRUE(Login());
    // Set after the login, so that only the invitation's answer is held back.
    SocialNetwork::SetScript({.hold = true});
    std::optional<SocialNetwork::Result> out;
    SocialNetwork::AppRequest("Play Brimhalt", "Play Brimhalt", "BrimhaltInvite", {"900000000000003", "900000000000007"},
                              [&](const SocialNetwork::Result& r) { out = r; });
    EXPECT_TRUE(Until([] { return SocialNetwork::HeldCount() == 1; }));
    // The answer is already waiting, and three frames pass without its being delivered; it takes
    // Release to do that.
    RunFrames(3);
    EXPECT_FALSE(out);
    SocialNetwork::Release();
    ASSERT_TRUE(Until([&] { return out.has_value(); }));
    const auto reply = nlohmann::json::parse(out->rawResult);
    EXPECT_EQ(reply["to"], (nlohmann::json{"900000000000003", "900000000000007"}));

    // This script replaces the one that held answers, so the query gets its failure without a
    // Release.
    SocialNetwork::SetScript({.failGraph = true});
    EXPECT_FALSE(Graph("me").error.empty());
}

TEST_F(SocialNetworkLayer, TwoDataFoldersAreTwoAccounts) {
    ASSERT_TRUE(Login());
    const std::string first = SocialNetwork::UserId();
    const std::string other = data->File("other");
    std::filesystem::create_directories(other);
    SocialNetwork::ResetForTests();
    // The name is "Ann" both times, so the different account comes from the folder alone.
    Configure(other);
    ASSERT_TRUE(Login());
    EXPECT_NE(SocialNetwork::UserId(), first);
    const auto friends = nlohmann::json::parse(Graph("me?fields=id,name,friends.fields(name,id).limit(9999)").rawResult);
    // The second account sees the first as its only friend, so both exist side by side on the
    // server.
    ASSERT_EQ(friends["friends"]["data"].size(), 1u);
    EXPECT_EQ(friends["friends"]["data"][0]["id"], first);
}

} // namespace

// ---- the client against the stand-in

namespace {

class FacebookManagerOnStandIn : public SocialNetworkLayer {
protected:
    void SetUp() override {
        SocialNetworkLayer::SetUp();
        Debug::Enable = true;
        FBUtil::graphBase = ConfigFile::SocialGraph();
        FacebookManager::ResetForTests();
        client = engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
        ASSERT_TRUE(Until([&] { return client->initComplete; }));
    }
    void TearDown() override {
        // The Graph address and the manager's state are static, so both are cleared before the
        // layer and the server beneath them go.
        FBUtil::graphBase.clear();
        FacebookManager::ResetForTests();
        SocialNetworkLayer::TearDown();
    }
    // Belongs to its game object; the fixture only points at it.
    FacebookManager* client = nullptr;
};

TEST_F(FacebookManagerOnStandIn, LoginCompletionsAreLoggedAndReportedAndMeGetsItsPicture) {
    // The completion table: a failed, a cancelled and a good login; each reaches the caller.
    struct Case {
        SocialNetwork::Script script;
        const char* logged;
        bool loggedIn;
    };
    // The good login comes last: the first two have to leave the player logged out, and the checks
    // on Me after the loop need the session that the third one leaves.
    const std::vector<Case> cases = {{{.failLogin = true}, "Error Response:\nLogin failed", false},
                                     {{.refuseLogin = true}, "Login cancelled by Player", false},
                                     {{}, "Login was successful!", true}};
    // Answers yes at once, so the cancelled case comes from its script and not from the question.
    Configure(data->path(), [](const std::string&, std::function<void(bool)> answer) { answer(true); });
    for (const auto& c : cases) {
        SocialNetwork::SetScript(c.script);
        int called = 0;
        client->Login([&](const FacebookManager::Result&) { ++called; });
        // Looked at before any frame runs, so this is the state Login itself leaves behind.
        EXPECT_FALSE(client->Me) << "cleared while the login runs";
        ASSERT_TRUE(Until([&] { return called == 1; })) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_EQ(SocialNetwork::IsLoggedIn(), c.loggedIn);
    }
    ASSERT_TRUE(client->Me);
    EXPECT_EQ(client->Me->FBId, SocialNetwork::UserId());
    // The picture comes by a request of its own after the login has completed, so it is waited for
    // separately.
    ASSERT_TRUE(Until([&] { return client->Me->photoTexture != nullptr; }));
    EXPECT_EQ(client->Me->photoWidth, 128);
    EXPECT_EQ(client->Me->photoHeight, 128);
    EXPECT_FALSE(client->Me->Photo.empty());
}

TEST_F(FacebookManagerOnStandIn, TheListsComeFromTheGraphAndAFailedQueryKeepsThem) {
    // Logs in through the SDK layer, not through the client, since the lists need only a session.
    ASSERT_TRUE(Login());
    // Bob logs in over plain HTTP with a device of his own, so the game's session stays Ann's.
    const auto other = HttpPost(stand->port(), "/BrimhaltSocial/login", FormEncode({{"name", "Bob"}, {"device", "bob-device-01"}}));
    ASSERT_TRUE(other && other->status == 200);
    const std::string bobToken = nlohmann::json::parse(other->body)["access_token"];
    HttpPost(stand->port(), "/BrimhaltSocial/me/scores", FormEncode({{"score", "55"}, {"access_token", bobToken}}));

    int scores = 0, invitable = 0;
    client->GetFriendsLeaderBoard([&](const FacebookManager::Result&) { ++scores; });
    client->GetInvitableFriends([&](const FacebookManager::Result&) { ++invitable; });
    client->GetPlayingFriends(nullptr);
    // The three queries run side by side. The third was given no callback, so its list filling up
    // is the sign that it is done.
    ASSERT_TRUE(Until([&] { return scores == 1 && invitable == 1 && !client->FacebookGamePlayers.empty(); }));
    // Only Bob has posted a score; the player has none and so is not on the board.
    ASSERT_EQ(client->FacebookFriendsLeaderboard.size(), 1u);
    EXPECT_EQ(client->FacebookFriendsLeaderboard[0]->FBName, "Bob");
    EXPECT_EQ(client->FacebookFriendsLeaderboard[0]->Score, 55);
    EXPECT_EQ(client->FacebookFriends.size(), 40u);
    EXPECT_EQ(client->FacebookGamePlayers[0]->FBName, "Bob");

    // Graph errors are logged and leave the lists; no completion is called.
    SocialNetwork::SetScript({.failGraph = true});
    client->GetFriendsLeaderBoard([&](const FacebookManager::Result&) { ++scores; });
    RunFrames(5);
    // The count stays at the 1 from the earlier query, since the failed one does not call back,
    // and the board keeps its entry.
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(client->FacebookFriendsLeaderboard.size(), 1u);

    // The upload's hook posts the score only while logged in.
    SocialNetwork::SetScript({});
    SocialNetwork::LogOut();
    FacebookManager::PostScoreAfterUpload();
    RunFrames(5);
    EXPECT_FALSE(log.Contains("Post Score "));
}

} // namespace
