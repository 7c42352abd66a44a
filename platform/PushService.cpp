/*
 * Runs registration, topic subscription and polling from one per-frame step.
 * CheckAndFixDependencies installs the step and queues the check; a status of 0 with an address
 * set posts the registration. The token from its reply releases the waiting topics and starts the
 * polling. Requests under way sit in the shared State, and Step looks at whether they are done, so
 * replies are handled there and not inside the calls that sent them.
 */
#include "platform/PushService.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "platform/DesktopNotifications.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

struct State {
    std::string base;
    PushService::Script script;
    std::string token;
    std::vector<std::string> topics;       // asked for
    std::vector<std::string> subscribed;   // confirmed
    std::vector<std::function<void()>> due;
    std::shared_ptr<engine::WebRequest> registering;
    std::shared_ptr<engine::WebRequest> polling;
    std::vector<std::pair<std::string, std::shared_ptr<engine::WebRequest>>> subscribing;
    double nextPoll = 0.0;
    FrameHook hook;
};

State& S() {
    static State state;
    return state;
}

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Cut at a character boundary.
std::string Cut(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The limit is in bytes. A byte of the form 10xxxxxx continues a UTF-8 character, so the cut
    // moves back to that character's first byte: with a limit of 64 and a two-byte character at 63
    // and 64, 63 bytes remain.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// A reply's "error" text; "bad reply" when it does not read.
std::string ErrorOf(const std::string& text) {
    // Empty means success, and only an "error" that is present as an empty text gives it. An
    // object without the field counts as a bad reply, just like unreadable text. Parsing is told
    // not to throw, and a failed parse is simply no object.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("error") || !j["error"].is_string()) return "bad reply";
    return j["error"].get<std::string>();
}

void SendSubscribe(const std::string& topic) {
    engine::WebForm form;
    form.AddField("token", S().token);
    form.AddField("topic", topic);
    auto request = engine::WebRequest::Post(S().base + "subscribe.jsp", form);
    request->Send();
    S().subscribing.emplace_back(topic, request);
}

// The reply's "token" when it is there and no error is given.
void OnRegistered(const engine::WebRequest& request) {
    State& s = S();
    if (!request.error().empty()) {
        engine::Logger::LogWarning("Push : registration failed: " + request.error());
        return;
    }
    const auto j = nlohmann::json::parse(request.text(), nullptr, false);
    const std::string token = j.is_object() && j.contains("token") && j["token"].is_string() ? j["token"].get<std::string>() : "";
    // As in ErrorOf, a missing "error" is a failure, so a token alone is not accepted.
    const std::string error = j.is_object() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "bad reply";
    if (token.empty() || !error.empty() || s.script.noToken) {
        engine::Logger::LogWarning("Push : no registration token (" + (error.empty() ? std::string("none given") : error) + ")");
        return;
    }
    s.token = token;
    // Makes the first poll due at once: Step reaches its polling part after this call, in the same
    // frame.
    s.nextPoll = Now();
    // The waiting topics go out before the event. A listener that calls Subscribe already has the
    // token and sends its topic itself; were the event raised first, this loop would send that
    // topic again.
    for (const auto& topic : s.topics) SendSubscribe(topic);
    PushService::TokenReceived.Raise(token);
}

void OnPolled(const engine::WebRequest& request) {
    if (!request.error().empty()) return;   // the next poll tries again
    for (const auto& m : PushService::ReadPollReply(request.text()))
        if (!m.title.empty() || !m.body.empty()) DesktopNotifications::Show(m.title, m.body);
}

void Step() {
    State& s = S();
    // The list is taken out before it runs, so a callback that queues another check changes a
    // fresh list, not the one being walked, and is answered on the next step.
    auto due = std::move(s.due);
    s.due.clear();
    for (auto& d : due) d();
    if (s.registering && s.registering->isDone()) {
        // Moving the pointer out empties the slot first, so after a failed registration a later
        // check can start a new one.
        auto done = std::move(s.registering);
        OnRegistered(*done);
    }
    for (auto it = s.subscribing.begin(); it != s.subscribing.end();) {
        if (!it->second->isDone()) {
            ++it;
            continue;
        }
        if (it->second->error().empty() && ErrorOf(it->second->text()).empty())
            s.subscribed.push_back(it->first);
        else
            engine::Logger::LogWarning("Push : subscribing to " + it->first + " failed");
        it = s.subscribing.erase(it);
    }
    if (s.polling && s.polling->isDone()) {
        auto done = std::move(s.polling);
        OnPolled(*done);
    }
    // One poll runs at a time. The interval counts from sending: a poll answered after 2 s is
    // followed 3 s later, one answered after 7 s at once.
    if (!s.token.empty() && !s.polling && Now() >= s.nextPoll) {
        s.nextPoll = Now() + PushService::kPollSeconds;
        engine::WebForm form;
        form.AddField("token", s.token);
        s.polling = engine::WebRequest::Post(s.base + "poll.jsp", form);
        s.polling->Send();
    }
}

void EnsureHook() {
    State& s = S();
    s.hook.Ensure(&Step);
}

} // namespace

// Page names are joined to the address as it stands, so it must end with a slash.
void PushService::SetAddress(const std::string& base) { S().base = base; }

void PushService::CheckAndFixDependencies(std::function<void(int)> done) {
    EnsureHook();
    S().due.push_back([done = std::move(done)] {
        State& s = S();
        const int status = s.script.status;
        // The caller hears the status before the address is read, so an address set inside done
        // still counts for this registration. A registration under way or a token already held
        // stops a second one.
        if (done) done(status);
        if (status != 0 || s.base.empty() || s.registering || !s.token.empty()) return;
        engine::WebForm form;
        form.AddField("device", engine::SystemInfo::deviceUniqueIdentifier());
        form.AddField("bundle", engine::Application::identifier());
        s.registering = engine::WebRequest::Post(s.base + "register.jsp", form);
        s.registering->Send();
    });
}

void PushService::Subscribe(const std::string& topic) {
    State& s = S();
    // Kept even when sent at once. Before there is a token this list is what OnRegistered sends
    // from; a topic counts as subscribed only after a good reply.
    s.topics.push_back(topic);
    if (!s.token.empty()) SendSubscribe(topic);
}

std::vector<PushService::Message> PushService::ReadPollReply(const std::string& text) {
    std::vector<Message> out;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("messages") || !j["messages"].is_array()) return out;
    // A missing field, or one that is not text, reads as empty and does not drop the message.
    const auto field = [](const nlohmann::json& m, const char* name) {
        return m.contains(name) && m[name].is_string() ? m[name].get<std::string>() : std::string();
    };
    for (const auto& m : j["messages"]) {
        // The id need only be text; an empty one passes.
        if (!m.is_object() || !m.contains("id") || !m["id"].is_string()) continue;
        out.push_back({Cut(field(m, "id"), 64), Cut(field(m, "title"), kMaxTitle), Cut(field(m, "body"), kMaxBody),
                       Cut(field(m, "data"), kMaxData)});
    }
    return out;
}

void PushService::SetScript(const Script& script) { S().script = script; }
bool PushService::HasToken() { return !S().token.empty(); }
std::vector<std::string> PushService::SubscribedTopics() { return S().subscribed; }

// Assigning a new State drops the token, topics, script and requests together. The event lives
// outside State, so its listeners are cleared separately.
void PushService::ResetForTests() {
    State& s = S();
    s = State{};
    TokenReceived.Clear();
}

} // namespace platform
