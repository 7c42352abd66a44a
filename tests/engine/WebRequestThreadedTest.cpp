// The network thread against a loopback server, under ThreadSanitizer too.
#include <string>
#include <vector>

#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

// Each test gets a server of its own, so replies registered by one are not seen by another.
class WebRequestThreadedTest : public EngineFixture {
protected:
    LoopbackHttpServer server;
};

TEST_F(WebRequestThreadedTest, ManyMixedRequestsEachCompleteOnceWithTheirOwnResult) {
    // The reply repeats the number sent, so a result handed to the wrong request would show.
    server.On("/ok", [](const LoopbackRequest& r) { return LoopbackReply::Ok("echo " + r.Field("n"), "text/plain"); });
    server.On("/fail", LoopbackReply::Status(500));
    server.On("/drop", LoopbackReply::Dropped());
    server.On("/held", LoopbackReply::Ok("x").HeldBy("never"));

    std::vector<std::shared_ptr<engine::WebRequest>> all;
    std::vector<int> completions;
    std::vector<engine::EventToken> tokens;
    for (int i = 0; i < 120; ++i) {
        // Four kinds take turns, 30 of each: request 7 has remainder 3 and should get "echo 7".
        const char* path = i % 4 == 0 ? "/fail" : i % 4 == 1 ? "/drop" : i % 4 == 2 ? "/held" : "/ok";
        engine::WebForm form;
        form.AddField("n", i);
        auto request = engine::WebRequest::Post(server.Url(path), form);
        completions.push_back(0);
        // The counter is added before the request is sent, so its index exists when the callback
        // runs. The vector is captured by reference and may grow; the index is copied, since i
        // changes.
        tokens.push_back(request->completed.Subscribe([&completions, i](engine::AsyncOperation*) { ++completions[i]; }));
        request->Send();
        all.push_back(request);
    }
    // Requests 2, 6, 10 and so on wait at a gate that stays shut, so aborting is the one way they
    // can end.
    for (int i = 2; i < 120; i += 4) all[i]->Abort();
    ASSERT_TRUE(StepUntil(*clock, [&] { return engine::WebRequest::pendingCount() == 0; }));
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(completions[i], 1) << i;
        ASSERT_TRUE(all[i]->isDone()) << i;
        switch (i % 4) {
        case 0: EXPECT_TRUE(all[i]->isHttpError()) << i << ": " << all[i]->error(); break;
        case 1: EXPECT_TRUE(all[i]->isNetworkError()) << i; break;
        case 2: EXPECT_EQ(all[i]->error(), "Request aborted") << i; break;
        default: EXPECT_EQ(all[i]->text(), "echo " + std::to_string(i)) << i << ": " << all[i]->error();
        }
    }
    // A few more frames give a second, wrong completion the chance to appear.
    RunFrames(3);
    for (int c : completions) EXPECT_EQ(c, 1);
}

} // namespace
