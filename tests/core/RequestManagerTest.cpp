/*
 * Tests the registry that records web requests, against a local server. RequestManager::Get
 * creates a request and lists it as open, the caller sends it, and later frames move it to the
 * done list once it has finished. Finished requests to one address are also collapsed into one
 * entry with a count. All lists live on one shared manager object and are bounded in size. The
 * last tests follow a reply into its record and check the button that throws on purpose.
 */
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "core/ThrowMeAnException.h"
#include "platform/CrashReporting.h"
#include "engine/GameObject.h"
#include "WebClientFixture.h"

namespace {

struct PingReply {
    std::string error;
    int value = 3;
};
REPLY_RECORD(PingReply, error, value)

class RequestManagerTest : public WebClientFixture {
protected:
    RequestManager* manager() { return RequestManager::Instance(); }

    std::shared_ptr<engine::WebRequest> Post(const std::string& path) {
        engine::WebForm form;
        form.AddField("bundle", "com.tavrosk.brimhalt");
        form.AddField("version", 5);
        return RequestManager::Get(server.Url(path), form);
    }
    // Sends the given requests and runs frames until they are finished and the open list is empty.
    // A request that was created but left out of the list would stay open and make the wait fail,
    // so pass all that are still open.
    bool SendAll(const std::vector<std::shared_ptr<engine::WebRequest>>& all) {
        for (auto& r : all) r->Send();
        // One more frame after the last completion lets the registry mark it done.
        return Until([&] {
            for (auto& r : all)
                if (!r->isDone()) return false;
            return manager()->requests.empty();
        });
    }
};

TEST_F(RequestManagerTest, InstanceIsOneKeptObject) {
    RequestManager* first = RequestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "RequestManager");
    EXPECT_EQ(RequestManager::Instance(), first);

    // A second manager is noticed as soon as it is added, but it goes away only in a later frame;
    // the first stays the instance throughout.
    auto* second = engine::GameObject::Create("another")->AddComponent<RequestManager>();
    EXPECT_TRUE(log.Contains("2 request manager exists"));
    EXPECT_EQ(RequestManager::instance.get(), first);
    // The Ref can be compared with null after the object is destroyed, whereas the raw pointer
    // would then dangle.
    engine::Ref<RequestManager> secondRef(second);
    RunFrames(1);
    EXPECT_TRUE(secondRef == nullptr);
    EXPECT_EQ(RequestManager::Instance(), first);
}

TEST_F(RequestManagerTest, RecordsEachRequestWithItsForm) {
    auto post = Post("/get_config.jsp");
    auto get = RequestManager::Get(server.Url("/ip4_test.jsp"));
    auto pic = RequestManager::GetTexture(server.Url("/a.png"));
    ASSERT_EQ(manager()->requests.size(), 3u);
    EXPECT_EQ(manager()->requests[0].url, server.Url("/get_config.jsp"));
    // The form is kept next to the request, so what was posted can be read back later. A request
    // made without a form records none.
    ASSERT_TRUE(manager()->requests[0].form);
    EXPECT_EQ(manager()->requests[0].form->UrlEncoded(), "bundle=com.tavrosk.brimhalt&version=5");
    EXPECT_EQ(manager()->requests[0].www, post);
    EXPECT_FALSE(manager()->requests[1].form);
    EXPECT_TRUE(manager()->requests[2].www->isPicture());
    EXPECT_FALSE(post->isSent());   // the caller sends
}

TEST_F(RequestManagerTest, EmptyGetAddressLogsAndGivesNone) {
    EXPECT_EQ(RequestManager::Get(""), nullptr);
    EXPECT_TRUE(log.Contains("url is null"));
    EXPECT_TRUE(manager()->requests.empty());
}

TEST_F(RequestManagerTest, TwoFinishedRequestsToOneAddressCollapse) {
    server.On("/heart_beat.jsp", LoopbackReply::Ok("{}"));
    auto first = Post("/heart_beat.jsp");
    // The first request has to finish before the second is created, so that it is clearly the one
    // the collapsed entry was started with.
    ASSERT_TRUE(SendAll({first}));
    auto second = Post("/heart_beat.jsp");
    auto other = Post("/other.jsp");
    ASSERT_TRUE(SendAll({second, other}));

    auto& collapsed = manager()->collapsed_done;
    ASSERT_EQ(collapsed.size(), 2u);
    auto beat = std::find_if(collapsed.begin(), collapsed.end(),
                             [&](auto& c) { return c.req.url == server.Url("/heart_beat.jsp"); });
    ASSERT_NE(beat, collapsed.end());
    EXPECT_EQ(beat->count, 2);
    // The entry keeps the first request and merely raises its count. The full done list still
    // holds all three, oldest first.
    EXPECT_EQ(beat->req.www, first);
    EXPECT_EQ(manager()->done.size(), 3u);
    EXPECT_EQ(manager()->done[0].www, first);
    EXPECT_EQ(server.Count("/heart_beat.jsp"), 2);

    manager()->Clean();
    EXPECT_TRUE(manager()->done.empty());
    EXPECT_TRUE(manager()->collapsed_done.empty());
}

TEST_F(RequestManagerTest, MarkingARequestNotInTheListStillCountsIt) {
    RequestManager::Request loose{"http://x/a.jsp", nullptr, nullptr};
    // This request never was in the open list and has neither form nor web request. Marking it
    // must still add to done each time, giving two entries there and one collapsed entry with
    // count 2.
    manager()->markRequestDone(loose);
    manager()->markRequestDone(loose);
    EXPECT_EQ(manager()->done.size(), 2u);
    ASSERT_EQ(manager()->collapsed_done.size(), 1u);
    EXPECT_EQ(manager()->collapsed_done[0].count, 2);
}

TEST_F(RequestManagerTest, TenThousandRequestsKeepTheRegistryBounded) {
    auto* m = manager();
    for (int i = 0; i < 10000; ++i) {
        // Every tenth goes to one hot address; the rest each to their own.
        const std::string url = i % 10 == 0 ? server.Url("/hot.jsp") : server.Url("/page" + std::to_string(i) + ".jsp");
        auto request = RequestManager::Get(url, engine::WebForm{});
        // The bound is checked after every single Get, so the list may not overshoot for a while
        // and be trimmed later.
        ASSERT_LE(m->requests.size(), RequestManager::kMaxRequests);
        // Even numbers are marked done right after creation, 5000 in all, while the odd ones are
        // never sent or finished. This fills the done lists and the open list to their limits in
        // one run.
        if (i % 2 == 0) m->markRequestDone(m->requests.back());
    }
    EXPECT_EQ(m->requests.size(), RequestManager::kMaxRequests);
    EXPECT_EQ(m->done.size(), RequestManager::kMaxDone);
    EXPECT_EQ(m->collapsed_done.size(), RequestManager::kMaxCollapsed);
    auto hot = std::find_if(m->collapsed_done.begin(), m->collapsed_done.end(),
                            [&](auto& c) { return c.req.url == server.Url("/hot.jsp"); });
    ASSERT_NE(hot, m->collapsed_done.end());
    // Multiples of ten are even, so all 1000 hot requests were marked. The full count shows that
    // the hot entry was not dropped and started afresh while thousands of single addresses pushed
    // through the bounded list.
    EXPECT_EQ(hot->count, 1000);
}

TEST_F(RequestManagerTest, SentRequestsLeaveTheOpenListWhenTheyFinish) {
    server.On("/ping.jsp", LoopbackReply::Ok("{}"));
    std::vector<std::shared_ptr<engine::WebRequest>> all;
    for (int i = 0; i < 200; ++i) all.push_back(Post("/ping.jsp"));
    ASSERT_TRUE(SendAll(all));
    EXPECT_TRUE(manager()->requests.empty());
    EXPECT_EQ(manager()->done.size(), RequestManager::kMaxDone);
    ASSERT_EQ(manager()->collapsed_done.size(), 1u);
    // The done list stops at its limit, but the count goes on to 200, so totals should be read
    // from the collapsed entry.
    EXPECT_EQ(manager()->collapsed_done[0].count, 200);
}

TEST_F(RequestManagerTest, FailuresReachTheCallerAsErrors) {
    server.On("/500.jsp", LoopbackReply::Status(500, "{\"error\":\"\"}"));
    server.On("/slow.jsp", LoopbackReply::Ok("{}").HeldBy("never"));
    server.On("/drop.jsp", LoopbackReply::Dropped());
    auto e500 = Post("/500.jsp");
    auto slow = Post("/slow.jsp");
    // The server holds this reply back, so the short timeout is what ends the request; without it
    // SendAll would have no completion to wait for.
    slow->SetTimeout(0.3);
    auto drop = Post("/drop.jsp");
    ASSERT_TRUE(SendAll({e500, slow, drop}));
    for (auto& r : {e500, slow, drop}) EXPECT_FALSE(r->error().empty()) << r->url();
    // The status line becomes the error although the body carries an empty error field. A failed
    // status and an error inside a reply are separate things.
    EXPECT_EQ(e500->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(slow->isNetworkError());
    EXPECT_TRUE(drop->isNetworkError());
    EXPECT_EQ(manager()->done.size(), 3u);
}

TEST_F(RequestManagerTest, ANonJsonReplyIsNoRequestErrorButMapsToNone) {
    server.On("/get_config.jsp", LoopbackReply::Garbage());
    auto request = Post("/get_config.jsp");
    ASSERT_TRUE(SendAll({request}));
    // Delivery succeeded, so the request has no error. The bad content shows up when the reply is
    // read, as no record and one logged exception. Callers therefore need both checks.
    EXPECT_EQ(request->error(), "");
    log.Clear();
    EXPECT_FALSE(ReadReply<PingReply>(*request));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);

    server.On("/get_config.jsp", LoopbackReply::Ok("{\"value\": 8}"));
    auto good = Post("/get_config.jsp");
    ASSERT_TRUE(SendAll({good}));
    auto reply = ReadReply<PingReply>(*good);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value, 8);
    EXPECT_EQ(reply->error, "");
}

} // namespace

namespace {

TEST_F(RequestManagerTest, TheTestButtonThrows) {
    // Crash reporting is reset first, so that its being initialized below can only come from
    // adding the component.
    platform::CrashReporting::ResetForTests();
    auto* thrower = engine::GameObject::Create("thrower")->AddComponent<ThrowMeAnException>();
    EXPECT_STREQ(ThrowMeAnException::kProjectId, "UPID goes here");
    EXPECT_TRUE(platform::CrashReporting::IsInitialized());
    EXPECT_EQ(platform::CrashReporting::ProjectId(), "UPID goes here");
    try {
        thrower->CrashForMe();
        // FAIL is reached only if the call returns normally. It records a test failure and leaves
        // the function instead of throwing, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Button press exception");
    }
}

} // namespace
