/*
 * Sends web requests to an HTTP server on the loopback address and checks both sides: what the
 * server received and what the request reports. A test first registers a reply for a path, then
 * sends the request and steps frames until it is done, because results reach the main thread at a
 * frame and not when the network finishes. The cases cover form encoding, binary bodies, the kinds
 * of failure, timeouts, aborting, the body limit and waiting from a routine.
 */
#include <string>
#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

class WebRequestTest : public EngineFixture {
protected:
    LoopbackHttpServer server;

    // Sends the request and steps the clock until it is done. The result tells whether that
    // happened, so tests assert on it before they read the reply.
    bool Finish(const std::shared_ptr<engine::WebRequest>& request) {
        request->Send();
        return StepUntil(*clock, [&] { return request->isDone(); });
    }
};

// A space becomes "+", so a real plus sign has to become %2B or the two could not be told apart.
// Characters beyond ASCII are escaped byte by byte, and the case with a zero byte gives its length
// because a plain literal would end there.
TEST(WebFormTest, EscapesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a+b"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0/", 2), "%00%2F"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(engine::WebForm::Escape(c.in), c.out) << c.in;

    engine::WebForm form;
    form.AddField("b", "2");
    form.AddField("a", 1);
    // Fields stay in the order they were added and are not sorted by name.
    EXPECT_EQ(form.UrlEncoded(), "b=2&a=1");
    EXPECT_FALSE(form.multipart());
}

TEST_F(WebRequestTest, FormPostSendsFieldsInTheCallersOrder) {
    server.On("/form.jsp", LoopbackReply::Ok("{\"error\":\"\"}"));
    engine::WebForm form;
    form.AddField("zeta", "last letter");
    form.AddField("alpha", "a&b=c");
    form.AddField("name", "\xc3\xa9t\xc3\xa9");
    form.AddField("version", 5);
    // The same name a second time must arrive as a second field and not replace the first.
    form.AddField("zeta", "again");
    auto request = engine::WebRequest::Post(server.Url("/form.jsp"), form);
    ASSERT_TRUE(Finish(request));

    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "{\"error\":\"\"}");
    auto seen = server.RequestsTo("/form.jsp");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    // rfind with position 0 is a test for a prefix, so a charset after the type would be accepted.
    EXPECT_EQ(seen[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"zeta", "last letter"}, {"alpha", "a&b=c"}, {"name", "\xc3\xa9t\xc3\xa9"}, {"version", "5"}, {"zeta", "again"}};
    EXPECT_EQ(seen[0].fields, expected);
}

TEST_F(WebRequestTest, MultipartCarriesBinaryPartsUnchanged) {
    server.On("/upload.jsp", LoopbackReply::Ok("ok", "text/plain"));
    // The length of 8 is given because of the zero byte inside. The data ends in CR LF, the same
    // bytes that stand before a multipart boundary, so a parser or writer that trims too much
    // would lose them.
    std::string bytes("\x89PNG\0\xff\r\n", 8);
    engine::WebForm form;
    form.AddField("userID", "u1");
    form.AddBinaryData("picture", bytes, "avatar.png", "image/png");
    form.AddField("after", "x y");
    // Adding binary data is what switches the form from URL encoding to multipart.
    ASSERT_TRUE(form.multipart());
    auto request = engine::WebRequest::Post(server.Url("/upload.jsp"), form);
    ASSERT_TRUE(Finish(request));

    EXPECT_EQ(request->error(), "");
    auto seen = server.RequestsTo("/upload.jsp");
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].parts.size(), 3u);
    EXPECT_EQ(seen[0].parts[0].name, "userID");
    EXPECT_EQ(seen[0].parts[0].data, "u1");
    EXPECT_EQ(seen[0].parts[1].name, "picture");
    EXPECT_EQ(seen[0].parts[1].fileName, "avatar.png");
    EXPECT_EQ(seen[0].parts[1].contentType, "image/png");
    EXPECT_EQ(seen[0].parts[1].data, bytes);
    EXPECT_EQ(seen[0].parts[2].data, "x y");
    // The file part is missing from the plain fields, while the text fields on either side of it
    // keep their order.
    std::vector<std::pair<std::string, std::string>> fields = {{"userID", "u1"}, {"after", "x y"}};
    EXPECT_EQ(seen[0].fields, fields);
}

TEST_F(WebRequestTest, GetReturnsTheBodyBytes) {
    const std::string body("\x01\x02\0\xfe", 4);
    server.On("/pic.png", LoopbackReply::Ok(body, "application/octet-stream"));
    // The reply is registered for the path alone, so the query must not take part in the match. In
    // the query "+" stands for a space, hence "a b" below.
    auto request = engine::WebRequest::GetTexture(server.Url("/pic.png?size=2&x=a+b"));
    EXPECT_TRUE(request->isPicture());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->bytes(), body);
    EXPECT_EQ(request->downloadedBytes(), 4u);
    auto seen = server.RequestsTo("/pic.png");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].Field("x"), "a b");
}

TEST_F(WebRequestTest, FailuresCompleteWithAnErrorText) {
    server.On("/500", LoopbackReply::Status(500, "boom"));
    server.On("/404", LoopbackReply::Status(404));
    server.On("/drop", LoopbackReply::Dropped());
    // The gate of this reply is not opened in the test, so the request can end only by its
    // timeout.
    server.On("/slow", LoopbackReply::Ok("late").HeldBy("never"));

    auto e500 = engine::WebRequest::Get(server.Url("/500"));
    auto e404 = engine::WebRequest::Get(server.Url("/404"));
    auto drop = engine::WebRequest::Get(server.Url("/drop"));
    auto slow = engine::WebRequest::Get(server.Url("/slow"));
    slow->SetTimeout(0.3);
    auto refused = engine::WebRequest::Get("http://127.0.0.1:1/nothing");
    auto badScheme = engine::WebRequest::Get("file:///etc/passwd");
    std::vector<std::shared_ptr<engine::WebRequest>> all = {e500, e404, drop, slow, refused, badScheme};
    // All are sent before any is waited for, so the six run side by side and one failure must not
    // disturb another.
    for (auto& r : all) r->Send();
    ASSERT_TRUE(StepUntil(*clock, [&] {
        for (auto& r : all)
            if (!r->isDone()) return false;
        return true;
    }));

    EXPECT_EQ(e500->error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(e500->isHttpError());
    EXPECT_EQ(e500->responseCode(), 500);
    // A reply with an error status still hands its body to the caller.
    EXPECT_EQ(e500->text(), "boom");
    EXPECT_EQ(e404->error(), "HTTP/1.1 404 Not Found");
    // A status such as 500 means that the server answered; these four got no usable answer. The
    // two error flags therefore exclude each other.
    for (auto& r : {drop, slow, refused, badScheme}) {
        EXPECT_FALSE(r->error().empty()) << r->url();
        EXPECT_TRUE(r->isNetworkError()) << r->url();
        EXPECT_FALSE(r->isHttpError()) << r->url();
    }
    EXPECT_EQ(badScheme->responseCode(), 0);
}

TEST_F(WebRequestTest, DelayedRepliesArriveUnlessTheTimeoutIsShorter) {
    // Both requests ask for the same path, and the reply comes after 0.5 s. One gives up at 0.05
    // s, which shows that a timeout belongs to its own request and does not cut short the other.
    server.On("/late", LoopbackReply::Ok("late", "text/plain").After(0.5));
    auto patient = engine::WebRequest::Get(server.Url("/late"));
    auto hasty = engine::WebRequest::Get(server.Url("/late"));
    hasty->SetTimeout(0.05);
    patient->Send();
    hasty->Send();
    ASSERT_TRUE(StepUntil(*clock, [&] { return patient->isDone() && hasty->isDone(); }));
    EXPECT_EQ(patient->text(), "late");
    EXPECT_EQ(patient->error(), "");
    EXPECT_TRUE(hasty->isNetworkError());
}

TEST_F(WebRequestTest, CompletesOnTheMainThreadAtAFrameStart) {
    server.On("/a", LoopbackReply::Ok("x"));
    auto request = engine::WebRequest::Get(server.Url("/a"));
    std::thread::id completedOn;
    int frameAtCompletion = -1;
    auto token = request->completed.Subscribe([&](engine::AsyncOperation*) {
        completedOn = std::this_thread::get_id();
        frameAtCompletion = engine::Time::frameCount();
    });
    request->Send();
    // Lets the network side finish without running a frame. The request must still count as not
    // done, because completion is delivered by the next frame on this thread.
    ASSERT_TRUE(engine::WebRequest::WaitForNetwork(10.0));
    EXPECT_FALSE(request->isDone());   // the result waits for the main thread
    const int before = engine::Time::frameCount();
    RunFrames(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    // Exactly one frame later, so the result is not held back for a second one.
    EXPECT_EQ(frameAtCompletion, before + 1);
    EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
}

// Leaves a trace on either side of the await, from which the test reads how far the routine has
// come. The url must be set before the routine starts, since its first step reads it.
class Fetcher : public engine::Behaviour {
public:
    std::string url;
    std::vector<std::string> trace;
    engine::Routine Fetch() {
        auto request = engine::WebRequest::Get(url);
        trace.push_back("sent");
        co_await request->Send();
        trace.push_back("done " + request->text());
    }
};

TEST_F(WebRequestTest, RoutinesAwaitTheSend) {
    server.On("/r", LoopbackReply::Ok("body"));
    auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/r");
    RunFrames(1);
    fetcher->StartRoutine(fetcher->Fetch());
    // Starting the routine runs it at once up to its first await, so "sent" is there before
    // another frame has run.
    EXPECT_EQ(fetcher->trace, std::vector<std::string>{"sent"});
    ASSERT_TRUE(StepUntil(*clock, [&] { return fetcher->trace.size() == 2; }));
    EXPECT_EQ(fetcher->trace[1], "done body");
}

TEST_F(WebRequestTest, AbortEndsARequestWithAnError) {
    server.On("/held", LoopbackReply::Ok("x").HeldBy("gate"));
    auto unsent = engine::WebRequest::Get(server.Url("/held"));
    // With nothing under way, aborting finishes the request on the spot and no frame is needed.
    unsent->Abort();
    EXPECT_TRUE(unsent->isDone());
    EXPECT_EQ(unsent->error(), "Request aborted");

    auto held = engine::WebRequest::Get(server.Url("/held"));
    held->Send();
    // Waits until the server has the request, so that the abort meets one in flight and not one
    // still to be sent.
    ASSERT_TRUE(server.WaitForCount("/held", 1));
    held->Abort();
    ASSERT_TRUE(StepUntil(*clock, [&] { return held->isDone(); }));
    EXPECT_EQ(held->error(), "Request aborted");
    // The gate opens only after the error was checked, so the held reply cannot have ended the
    // request first.
    server.Open("gate");
}

TEST_F(WebRequestTest, BodiesOverTheLimitFail) {
    server.On("/big", LoopbackReply::Ok(std::string(5000, 'x'), "text/plain"));
    auto request = engine::WebRequest::Get(server.Url("/big"));
    // The body of 5000 bytes is well over this limit, and the error text names the limit, not the
    // size received.
    request->SetMaxBodyBytes(1000);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "response body larger than 1000 bytes");
}

} // namespace
