/*
 * Drives both marking clients, chat and Gemini, through the manager against loopback servers. The
 * configured model picks the client, which reads its address and key from the settings, posts JSON
 * and hands a trimmed answer to the callback. On failure the routine ends without calling back and
 * logs a reason, so the tests look at the answers, the end of the routine, the log and the number
 * of pending requests together. Settings and server replies must be in place before a marking
 * starts.
 */
#include <gtest/gtest.h>
#include <curl/curl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/WebRequest.h"
#include "inhouse/GPTIntegration.h"
#include "inhouse/GeminiIntegration.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/MarkingManager.h"
#include "inhouse/MarkingRequest.h"
#include "MarkingFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackTlsServer.h"
#include "support/WebPump.h"

using QVStandardExt::ApplicationConfig;
using QVStandardExt::GeminiIntegration;
using QVStandardExt::GPTIntegration;
using QVStandardExt::MarkingManager;
using QVStandardExt::MarkingRequest;
using QVStandardExt::Utiles::TimerUtil;
using Model = ApplicationConfig::MarkingModels;

namespace {

// Taken from the clients, so the server's replies are set up on the very paths they post to.
const std::string kChatPath = GPTIntegration::kPath;
const std::string kGeminiPath = GeminiIntegration::kPath;

// The answer is pasted into the JSON unescaped, so callers pass JSON escapes: a backslash and an n
// in a raw string become a line break only when the client parses the reply.
std::string ChatReply(const std::string& answer) {
    return R"({"id":"x","choices":[{"index":0,"message":{"role":"assistant","content":")" + answer + R"("}}]})";
}
// Carries fields beside the answer, such as finishReason, which the client has to tolerate.
std::string GeminiReply(const std::string& answer) {
    return R"({"candidates":[{"content":{"parts":[{"text":")" + answer + R"("}],"role":"model"},)"
           R"("finishReason":"STOP"}],"modelVersion":"m1"})";
}

class MarkingClientTest : public MarkingFixture {
protected:
    // Kept apart because a failed marking still has to end: no answers with ended true is a
    // failure, ended false means the routine hung.
    struct Outcome {
        std::vector<std::string> answers;
        bool ended = false;
    };

    // Runs one marking through the manager with the given model, to its end.
    Outcome Mark(Model model, const std::string& text = "in", const std::string& prompt = "") {
        // Set before the routine starts, since the manager chooses the client by this setting.
        UseModel(model);
        Outcome out;
        engine::RoutineHandle handle = TimerUtil::CallCoroutine(
            MarkingManager::GetArabicMarking(text, prompt, [&](const std::string& s) { out.answers.push_back(s); }));
        out.ended = StepUntil(*clock, [&] { return !handle.IsRunning(); }, 3000, 1.0 / 60.0);
        // One more frame after the end, while the callback's target still exists, so a second
        // answer arriving then would be recorded too.
        RunFrames(1);
        return out;
    }
    // Looks for both keys in each entry, whichever client ran, so a key logged by the wrong client
    // is found as well.
    bool LogHoldsAKey() const {
        for (const auto& entry : log.Entries())
            if (entry.message.find(kGptKey) != std::string::npos || entry.message.find(kGeminiKey) != std::string::npos)
                return true;
        return false;
    }

    LoopbackHttpServer server;
};

TEST_F(MarkingClientTest, DispatchFollowsTheConfiguredModel) {
    Settings(server.Url(""));
    server.On(kChatPath, LoopbackReply::Ok(ChatReply("chat")));
    server.On(kGeminiPath, LoopbackReply::Ok(GeminiReply("gem")));

    EXPECT_EQ(Mark(Model::Gemini).answers, std::vector<std::string>{"gem"});
    EXPECT_EQ(server.Count(kGeminiPath), 1);
    EXPECT_EQ(server.Count(kChatPath), 0);

    EXPECT_EQ(Mark(Model::ChatGPT).answers, std::vector<std::string>{"chat"});
    EXPECT_EQ(server.Count(kChatPath), 1);

    // A value that names no model ends the routine with neither an answer nor a request; the total
    // stays at the two sent above.
    const Outcome unknown = Mark(static_cast<Model>(7));
    EXPECT_TRUE(unknown.ended);
    EXPECT_TRUE(unknown.answers.empty());
    EXPECT_EQ(server.Count(), 2);

    // The two-argument form takes the configured prompt.
    Register("PromptList", R"({"Items":[{"Name":"p","User":"mark this"}]})");
    // The name selects the item in PromptList, and that item's User text is what gets sent.
    ApplicationConfig::Instance()->currentPrompt = "p";
    UseModel(Model::Gemini);
    std::vector<std::string> answers;
    TimerUtil::CallCoroutine(MarkingManager::GetArabicMarking("word", [&](const std::string& s) { answers.push_back(s); }));
    ASSERT_TRUE(StepUntil(*clock, [&] { return !answers.empty(); }));
    // Prompt and word are joined by a line break. The body is searched as raw JSON, where that
    // break is a backslash followed by an n.
    EXPECT_NE(server.RequestsTo(kGeminiPath).back().body.find(R"(mark this\nword)"), std::string::npos);
}

TEST_F(MarkingClientTest, SuccessSendsJsonWithTheServiceKeyHeader) {
    Settings(server.Url(""));
    // The escapes become real line breaks and tabs in the parsed answer, and the client trims them
    // at both ends but keeps the inner space.
    server.On(kChatPath, LoopbackReply::Ok(ChatReply(R"(\n  marked text \t)")));
    server.On(kGeminiPath, LoopbackReply::Ok(GeminiReply(R"( marked \n)")));

    EXPECT_EQ(Mark(Model::ChatGPT).answers, std::vector<std::string>{"marked text"});
    // Uses at(), which throws if no request arrived instead of reading past the end.
    const LoopbackRequest chat = server.RequestsTo(kChatPath).at(0);
    EXPECT_EQ(chat.method, "POST");
    EXPECT_EQ(chat.Header("Content-Type"), "application/json");
    EXPECT_EQ(chat.Header("Authorization"), "Bearer " + kGptKey);
    // The target is the bare path, without a query string.
    EXPECT_EQ(chat.target, kChatPath);

    EXPECT_EQ(Mark(Model::Gemini).answers, std::vector<std::string>{"marked"});
    const LoopbackRequest gem = server.RequestsTo(kGeminiPath).at(0);
    EXPECT_EQ(gem.Header("Content-Type"), "application/json");
    EXPECT_EQ(gem.Header("x-goog-api-key"), kGeminiKey);
    EXPECT_FALSE(gem.HasHeader("Authorization"));
    EXPECT_EQ(gem.target, kGeminiPath);   // no key in the address
    EXPECT_EQ(GeminiIntegration::ApiUrl(), server.Url(kGeminiPath));

    // One response line for each of the two markings; the check after it makes sure neither key
    // was logged along the way.
    EXPECT_EQ(log.CountContaining("Response: "), 2);
    EXPECT_FALSE(LogHoldsAKey());
    EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
}

TEST_F(MarkingClientTest, FailuresEndWithoutAnAnswer) {
    struct Case {
        const char* name;
        LoopbackReply chat;
        LoopbackReply gem;
        // Both clients have to log this same text, so one entry serves the two models.
        const char* logged;   // a part of some logged line
    };
    // Replies that repeat the keys show that the clients mask them before logging a body.
    const std::string echo = std::string("echo ") + kGptKey + " " + kGeminiKey;
    // Status 400 logs the body as well as the status line. The "echoed key" replies are valid JSON
    // with a string where a list belongs: no answer can be read, yet the body is logged as a
    // response and has to be masked too. A redirect counts as a failure and is not followed.
    const std::vector<Case> cases = {
        {"bad request", LoopbackReply::Status(400, echo), LoopbackReply::Status(400, echo), "Bad Request Response: echo [key]"},
        {"server error", LoopbackReply::Status(500, "oops"), LoopbackReply::Status(500, "oops"), "Request failed: HTTP/1.1 500"},
        {"garbage", LoopbackReply::Garbage(), LoopbackReply::Garbage(), "Request failed: unreadable reply"},
        {"no choice", LoopbackReply::Ok(R"({"choices":[]})"), LoopbackReply::Ok(R"({"candidates":[]})"), "unreadable reply"},
        {"no part", LoopbackReply::Ok(R"({"choices":[{}]})"),
         LoopbackReply::Ok(R"({"candidates":[{"content":{"parts":[]}}]})"), "unreadable reply"},
        {"null content", LoopbackReply::Ok(R"({"choices":[{"message":{"content":null}}]})"),
         LoopbackReply::Ok(R"({"candidates":[{"content":{"parts":[{"text":null}]}}]})"), "unreadable reply"},
        {"echoed key", LoopbackReply::Ok(R"({"choices":")" + echo + "\"}"),
         LoopbackReply::Ok(R"({"candidates":")" + echo + "\"}"), "Response: {"},
        {"dropped", LoopbackReply::Dropped(), LoopbackReply::Dropped(), "Request failed: "},
        {"redirect", LoopbackReply::Redirect(302, "/elsewhere"), LoopbackReply::Redirect(302, "/elsewhere"),
         "Request failed: HTTP/1.1 302"},
    };
    Settings(server.Url(""));
    for (const Case& c : cases) {
        for (Model model : {Model::ChatGPT, Model::Gemini}) {
            SCOPED_TRACE(std::string(c.name) + (model == Model::ChatGPT ? " chat" : " gemini"));
            server.On(kChatPath, c.chat);
            server.On(kGeminiPath, c.gem);
            // Cleared for each model, so a line logged by the previous run cannot satisfy the
            // checks.
            log.Clear();
            const Outcome out = Mark(model);
            EXPECT_TRUE(out.ended);
            EXPECT_TRUE(out.answers.empty());
            EXPECT_TRUE(log.Contains(c.logged));
            if (c.chat.status == 400) {
                EXPECT_TRUE(log.Has("Request failed: HTTP/1.1 400 Bad Request"));
            }
            EXPECT_FALSE(LogHoldsAKey());
            // A failed request must not stay behind as pending.
            EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
        }
    }
    // Would be above zero if a client had followed the 302 reply.
    EXPECT_EQ(server.Count("/elsewhere"), 0);
}

TEST_F(MarkingClientTest, TimeoutsAndUnusableSettingsFail) {
    // The reply is held until the gate opens, so the request can only end by its timeout.
    server.On(kChatPath, LoopbackReply::Ok(ChatReply("late")).HeldBy("gate"));
    server.On(kGeminiPath, LoopbackReply::Ok(GeminiReply("late")).HeldBy("gate"));
    // The second argument is the timeout, short enough for both clients to give up while the gate
    // is closed.
    Settings(server.Url(""), 0.5);
    for (Model model : {Model::ChatGPT, Model::Gemini}) {
        const Outcome out = Mark(model);
        EXPECT_TRUE(out.ended);
        EXPECT_TRUE(out.answers.empty());
    }
    // One failure line for each model.
    EXPECT_EQ(log.CountContaining("Request failed: "), 2);
    server.Open("gate");

    // The cases below must fail before anything is sent, so the total at the end has to equal this
    // one.
    const int sent = server.Count();
    struct Case {
        const char* name;
        std::string settings;   // "" writes no file
        const char* reason;
    };
    const std::string address = server.Url("");
    // The escapes in the "CR LF" key turn into real line breaks when the settings are parsed, and
    // inside a header value they would end the line and begin another header. A number or a list
    // in place of the key is reported like a missing key.
    const std::vector<Case> cases = {
        {"no file", "", "Request failed: no language_models.json"},
        {"not json", "{oops", "Request failed: language_models.json is not a JSON object"},
        {"no key", R"({"ChatGPT":{"address":")" + address + R"("},"Gemini":{"address":")" + address + R"("}})",
         "Request failed: no usable key for "},
        {"key with CR LF", R"({"ChatGPT":{"address":")" + address + R"(","key":"ab\r\nX-Evil: 1"},)"
                           R"("Gemini":{"address":")" + address + R"(","key":"ab\r\nX-Evil: 1"}})",
         "Request failed: no usable key for "},
        {"key of the wrong kind", R"({"ChatGPT":{"address":")" + address + R"(","key":42},)"
                                  R"("Gemini":{"address":")" + address + R"(","key":[1]}})",
         "Request failed: no usable key for "},
        {"no address", R"({"ChatGPT":{"key":"abc"},"Gemini":{"key":"abc"}})", "Request failed: no address for "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier step wrote; otherwise the "no file" case would find old
        // settings. The reload then makes the settings notice that the file is gone.
        std::remove(data->File(platform::LanguageModelSettings::kFileName).c_str());
        if (c.settings.empty()) platform::LanguageModelSettings::Reload();
        else WriteSettings(c.settings);
        for (Model model : {Model::ChatGPT, Model::Gemini}) {
            log.Clear();
            const Outcome out = Mark(model);
            EXPECT_TRUE(out.ended);
            EXPECT_TRUE(out.answers.empty());
            EXPECT_TRUE(log.Contains(c.reason));
            EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
        }
    }
    EXPECT_EQ(server.Count(), sent);
}

// Plain http is accepted only for this machine: 127.x.x.x, localhost or [::1]. With https any host
// will do, and the scheme may be in capitals. An empty result means the address is accepted.
TEST_F(MarkingClientTest, AddressRule) {
    for (const char* ok : {"http://127.0.0.1:8080", "http://127.1.2.3", "http://localhost:1", "http://[::1]:9",
                           "https://models.example.com", "HTTPS://x.invalid"})
        EXPECT_EQ(MarkingRequest::CheckAddress(std::string(ok) + "/v1/chat/completions"), "") << ok;

    struct Case {
        const char* address;
        const char* reason;
    };
    const std::vector<Case> refused = {
        {"http://x.invalid", "plain http is only allowed to this machine"},
        {"http://127.0.0.1.x.invalid", "plain http is only allowed to this machine"},
        {"http://127.0.0.1@x.invalid", "the service address carries a user part"},
        {"http://127.0.0.256", "plain http is only allowed to this machine"},
        {"ftp://127.0.0.1", "the service address must use https"},
        {"file://127.0.0.1", "the service address is not an absolute address"},
        {"127.0.0.1:80", "the service address is not an absolute address"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.address);
        Settings(c.address);
        for (Model model : {Model::ChatGPT, Model::Gemini}) {
            log.Clear();
            UseModel(model);
            bool answered = false;
            engine::RoutineHandle handle = TimerUtil::CallCoroutine(
                MarkingManager::GetArabicMarking("in", "", [&](const std::string&) { answered = true; }));
            // No frame has run since the start, so the address was refused before the routine
            // first waited.
            EXPECT_FALSE(handle.IsRunning());   // ended inside the call
            EXPECT_FALSE(answered);
            EXPECT_TRUE(log.Has(std::string("Request failed: ") + c.reason)) << log.Last();
            EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
        }
    }
}

// Write callback for curl. The data has no terminating zero, so the length comes from the two
// sizes; returning anything but the full byte count would make curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

TEST_F(MarkingClientTest, UntrustedCertificateFailsTheHandshake) {
    LoopbackTlsServer tls;
    // The server's certificate is not among those the clients trust, so the connection has to fail
    // before a request is sent.
    Settings(tls.Url(""));
    for (Model model : {Model::ChatGPT, Model::Gemini}) {
        log.Clear();
        const Outcome out = Mark(model);
        EXPECT_TRUE(out.ended);
        EXPECT_TRUE(out.answers.empty());
        EXPECT_TRUE(log.Contains("Request failed: ")) << log.Last();
        EXPECT_TRUE(log.Contains("certificate")) << log.Last();
    }
    // The server counted no request, so neither key reached it.
    EXPECT_EQ(tls.Count(), 0);

    // A client that trusts the certificate gets through: the server itself works.
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string body;
    const std::string url = tls.Url("/check");
    const std::string& pem = tls.certificatePem();
    // CURL_BLOB_COPY makes curl take its own copy. The cast is needed because the blob's pointer
    // is not const.
    curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Makes this certificate the trusted authority for this one handle; verification itself stays
    // on, as curl has it by default.
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);
    EXPECT_EQ(body, R"({"ok":true})");
    // Only the curl call got through.
    EXPECT_EQ(tls.Count(), 1);
}

TEST_F(MarkingClientTest, CancelAllAbortsTheRequestInFlight) {
    Settings(server.Url(""));
    server.On(kGeminiPath, LoopbackReply::Ok(GeminiReply("late")).HeldBy("gate"));
    UseModel(Model::Gemini);
    bool answered = false;
    TimerUtil::CallCoroutine(MarkingManager::GetArabicMarking("in", "", [&](const std::string&) { answered = true; }));
    // Waits until the server has the request, so the cancel hits one that is truly under way and
    // held at the gate.
    ASSERT_TRUE(server.WaitForCount(kGeminiPath, 1));
    EXPECT_EQ(engine::WebRequest::pendingCount(), 1);
    TimerUtil::CancelAll();
    // Stopping the routine must also drop its web request; the clock is stepped because the abort
    // may take some frames to finish.
    EXPECT_TRUE(StepUntil(*clock, [] { return engine::WebRequest::pendingCount() == 0; }));
    // Releases the reply after the cancel and runs a few frames, giving a late answer the chance
    // to reach the callback if it still could.
    server.Open("gate");
    RunFrames(3);
    EXPECT_FALSE(answered);
}

TEST_F(MarkingClientTest, WebRequestRefusesHeaderInjection) {
    auto request = engine::WebRequest::PostRaw(server.Url("/raw"), "{}", "application/json");
    // A line break inside a header value would start a new header, so the request has to be
    // refused.
    request->SetRequestHeader("X-Token", std::string("secret\r\nX-Evil: 1"));
    request->Send();
    // Done straight after Send, without a frame in between: the header is rejected before a
    // connection is made, and the server sees nothing.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "invalid request header");
    EXPECT_EQ(engine::WebRequest::pendingCount(), 0);
    EXPECT_EQ(server.Count(), 0);
}

} // namespace
