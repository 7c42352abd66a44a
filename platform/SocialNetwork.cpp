/*
 * Keeps one login session and turns logins and graph calls into web requests whose results come
 * back through callbacks. The state sits in the single Social() object. Its frame hook runs
 * SocialStep, which first runs the completions queued in due and then passes finished requests to
 * their handlers. Those handlers answer through AnswerSocial, which queues again, so a caller's
 * callback does not run inside the call that asked for it. Configure belongs before Init and any
 * login, because the data folder and graph base come from the settings.
 */
#include "platform/SocialNetwork.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

using SocialResult = SocialNetwork::Result;

// A request in flight and what to do with its reply. The entry keeps the request alive until
// SocialStep finds it done.
struct SocialPending {
    std::shared_ptr<engine::WebRequest> request;
    std::function<void(const engine::WebRequest&)> handle;
};

struct SocialState {
    SocialNetwork::Settings settings;
    SocialNetwork::Script script;
    bool initialized = false;
    std::optional<SocialNetwork::Session> session;
    std::function<void(bool)> onHide;
    std::vector<std::function<void()>> due;    // run on the next frame
    std::vector<std::function<void()>> held;   // waiting for Release
    std::vector<SocialPending> pending;
    FrameHook hook;
};

SocialState& Social() {
    static SocialState state;
    return state;
}

// Built from the settings at each call, so loading, saving and logging out agree on the path only
// while the data folder stays the same.
std::string SocialSessionPath() { return Social().settings.dataFolder + "/" + SocialNetwork::kSessionFile; }

void SocialStep() {
    SocialState& s = Social();
    // Taking the list out first lets a completion queue another one: it lands in the state's own
    // list and waits for the next frame, instead of growing the vector being walked.
    auto due = std::move(s.due);
    s.due.clear();
    for (auto& d : due) d();
    for (std::size_t i = 0; i < s.pending.size();) {
        if (!s.pending[i].request->isDone()) {
            ++i;
            continue;
        }
        // Taken out of the list before its handler runs, so the handler meets a consistent list.
        // The index stays put because the next entry slides into its place: with entry 0 done and
        // entry 1 still running, 0 is handled, then the old 1 is looked at as index 0 and skipped.
        SocialPending done = std::move(s.pending[i]);
        s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
        done.handle(*done.request);
    }
}

// Init, AnswerSocial and SendGraph go through here before they queue work, since queued work runs
// only when SocialStep is called.
void EnsureSocialHook() { Social().hook.Ensure(&SocialStep); }

// A completion, held while the script says so, always on a later frame.
void AnswerSocial(const SocialNetwork::Callback& done, SocialResult result) {
    EnsureSocialHook();
    auto call = [done, result = std::move(result)] {
        if (done) done(result);
    };
    // The script is read when the answer is made, not when it is delivered. Turning hold off later
    // does not free what is already held; that takes Release.
    if (Social().script.hold)
        Social().held.push_back(std::move(call));
    else
        Social().due.push_back(std::move(call));
}

void SendGraph(std::shared_ptr<engine::WebRequest> request, std::function<void(const engine::WebRequest&)> handle) {
    EnsureSocialHook();
    request->Send();
    Social().pending.push_back({std::move(request), std::move(handle)});
}

// The graph's error message of a failed request: the reply's {"error": {"message"}}, else
// the transport's text.
std::string GraphErrorOf(const engine::WebRequest& request) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
    // object, so an HTML error page or an empty body falls through to the transport's text.
    const auto j = nlohmann::json::parse(request.text(), nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_object() && j["error"].contains("message") &&
        j["error"]["message"].is_string())
        return j["error"]["message"].get<std::string>();
    return request.error().empty() ? "bad reply" : request.error();
}

std::string SocialDeviceKey() {
    const std::string path = Social().settings.dataFolder + "/" + SocialNetwork::kDeviceFile;
    std::string key;
    // A stored key counts only if it is exactly 32 lowercase hex digits; a cut or edited file is
    // replaced by a new key.
    if (engine::AtomicFile::ReadAll(path, key) && key.size() == 32 &&
        key.find_first_not_of("0123456789abcdef") == std::string::npos)
        return key;
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    key.clear();
    for (int i = 0; i < 32; ++i) key += hex[device() % 16];
    // A failed write does not stop the login: the new key is still used this time, but it will not
    // be found again next time.
    if (!engine::AtomicFile::Write(path, key, 0600)) engine::Logger::LogError("SocialNetwork : cannot keep the device key");
    return key;
}

void LoadSocialSession() {
    SocialState& s = Social();
    // Dropped before the read, so a missing or malformed file leaves the player logged out. A file
    // that cannot be read at all is passed over silently, since that is the normal state before a
    // first login.
    s.session.reset();
    std::string text;
    if (!engine::AtomicFile::ReadAll(SocialSessionPath(), text)) return;
    s.session = SocialNetwork::ReadSession(text);
    if (!s.session) engine::Logger::LogWarning("SocialNetwork : the session file does not read; logged out");
}

void OnLoginReply(const engine::WebRequest& request, const SocialNetwork::Callback& done) {
    SocialState& s = Social();
    if (!request.error().empty()) {
        AnswerSocial(done, {GraphErrorOf(request), request.text(), false});
        return;
    }
    const auto j = nlohmann::json::parse(request.text(), nullptr, false);
    // A missing key, a value of another type and a reply that is not an object all become "", so
    // one emptiness check below covers them.
    auto text = [&j](const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    SocialNetwork::Session session{text("id"), text("name"), text("access_token")};
    if (session.id.empty() || session.token.empty()) {
        AnswerSocial(done, {"bad login reply", "", false});
        return;
    }
    // The reply calls the token "access_token" but the file calls it "token", the key ReadSession
    // looks for. Change both sides together or saved sessions stop loading.
    const std::string file = nlohmann::json{{"id", session.id}, {"name", session.name}, {"token", session.token}}.dump();
    if (!engine::AtomicFile::Write(SocialSessionPath(), file, 0600))
        engine::Logger::LogError("SocialNetwork : cannot keep the session");
    // Set even when the file could not be written; the login then lasts only as long as this state
    // does.
    s.session = session;
    // Rebuilt from id and name rather than passed on, because the reply's own text contains the
    // access token.
    AnswerSocial(done, {"", nlohmann::json{{"id", session.id}, {"name", session.name}}.dump(), false});
}

void PostLogin(const SocialNetwork::Callback& done) {
    SocialState& s = Social();
    if (s.script.failLogin) {
        AnswerSocial(done, {"Login failed", "", false});
        return;
    }
    engine::WebForm form;
    const std::string name = s.settings.playerName ? s.settings.playerName() : "";
    form.AddField("name", name.empty() ? "Player" : name);
    form.AddField("device", SocialDeviceKey());
    SendGraph(engine::WebRequest::Post(s.settings.graphBase + "login", form),
         [done](const engine::WebRequest& r) { OnLoginReply(r, done); });
}

void GraphReply(const engine::WebRequest& request, const SocialNetwork::Callback& done) {
    // On failure the reply's text goes along with the message, so a caller can still look into the
    // body.
    if (!request.error().empty())
        AnswerSocial(done, {GraphErrorOf(request), request.text(), false});
    else
        AnswerSocial(done, {"", request.text(), false});
}

} // namespace

void SocialNetwork::Configure(Settings settings) { Social().settings = std::move(settings); }

void SocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    EnsureSocialHook();
    Social().onHide = std::move(onHideUnity);
    // Goes straight to due, so the script's hold does not delay it. The session is loaded before
    // the flag is set and the callback runs, which lets onInitComplete ask IsLoggedIn at once.
    Social().due.push_back([onInitComplete = std::move(onInitComplete)] {
        LoadSocialSession();
        Social().initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

bool SocialNetwork::IsInitialized() { return Social().initialized; }
// Both parts are needed: until Init's queued step has run, a session is not reported, and UserId
// and UserName give "".
bool SocialNetwork::IsLoggedIn() { return Social().initialized && Social().session.has_value(); }
std::string SocialNetwork::UserId() { return IsLoggedIn() ? Social().session->id : ""; }
std::string SocialNetwork::UserName() { return IsLoggedIn() ? Social().session->name : ""; }

void SocialNetwork::LogInWithPermissions(const std::vector<std::string>&, Callback done) {
    SocialState& s = Social();
    if (!s.settings.prompt) {
        PostLogin(done);
        return;
    }
    const std::string name = s.settings.playerName ? s.settings.playerName() : "";
    s.settings.prompt(name.empty() ? "Player" : name, [done](bool yes) {
        // refuseLogin is read when the player answers and turns a yes into a no. A refusal has an
        // empty error, so callers must check cancelled before taking "" as success.
        if (yes && !Social().script.refuseLogin)
            PostLogin(done);
        else
            AnswerSocial(done, {"", "", true});
    });
}

void SocialNetwork::LogOut() {
    SocialState& s = Social();
    s.session.reset();
    // A file that is already gone is what logout wants, so only other failures are logged.
    if (std::remove(SocialSessionPath().c_str()) != 0 && errno != ENOENT)
        engine::Logger::LogWarning("SocialNetwork : cannot remove the session file");
}

void SocialNetwork::API(const std::string& query, Method method, Callback done, const Fields& form) {
    SocialState& s = Social();
    // Without a session the message is "Not logged in", even when failGraph is set as well.
    if (s.script.failGraph || !s.session) {
        AnswerSocial(done, {s.session ? "Graph request failed" : "Not logged in", "", false});
        return;
    }
    // Borrowed from the session, and used up while the request is built, before anything can reset
    // the session.
    const std::string& token = s.session->token;
    std::shared_ptr<engine::WebRequest> request;
    if (method == Method::Get) {
        // The query goes in as given; only the fields and the token are escaped. "me" with limit=5
        // becomes "me?limit=5&access_token=…", while "me?fields=name" is continued with "&".
        std::string url = s.settings.graphBase + query + (query.find('?') == std::string::npos ? "?" : "&");
        for (const auto& [name, value] : form) url += engine::WebForm::Escape(name) + "=" + engine::WebForm::Escape(value) + "&";
        request = engine::WebRequest::Get(url + "access_token=" + engine::WebForm::Escape(token));
    } else {
        engine::WebForm body;
        for (const auto& [name, value] : form) body.AddField(name, value);
        body.AddField("access_token", token);
        request = engine::WebRequest::Post(s.settings.graphBase + query, body);
    }
    SendGraph(std::move(request), [done](const engine::WebRequest& r) { GraphReply(r, done); });
}

void SocialNetwork::AppRequest(const std::string& message, const std::string& title, const std::string& data,
                               const std::vector<std::string>& to, Callback done) {
    std::string ids;
    // Joins the ids with commas: "1" and "2" become "1,2", and no ids give an empty "to".
    for (const auto& id : to) ids += (ids.empty() ? "" : ",") + id;
    API("apprequests", Method::Post, std::move(done), {{"message", message}, {"title", title}, {"data", data}, {"to", ids}});
}

std::optional<SocialNetwork::Session> SocialNetwork::ReadSession(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Session out;
    // Pairs each key with the member it fills, so the three share one check. A failure at a later
    // key drops the partly filled session.
    for (auto [key, field] : {std::pair{"id", &out.id}, std::pair{"name", &out.name}, std::pair{"token", &out.token}}) {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) return std::nullopt;
        *field = j[key].get<std::string>();
    }
    return out;
}

void SocialNetwork::SetScript(const Script& script) { Social().script = script; }

void SocialNetwork::Release() {
    SocialState& s = Social();
    // Moved to due rather than called, so held answers still arrive on a later frame, in the order
    // they were held and behind those already queued.
    for (auto& h : s.held) s.due.push_back(std::move(h));
    s.held.clear();
}

int SocialNetwork::HeldCount() { return static_cast<int>(Social().held.size()); }

// Completions that are queued, held or in flight are dropped without being called, and the
// settings go too, so Configure is needed again.
void SocialNetwork::ResetForTests() { Social() = SocialState{}; }

} // namespace platform
