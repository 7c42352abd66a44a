// The push-message stand-in: devices register for a token, subscribe it to topics and poll
// for their messages; maintainers and tests send to a topic or a token. Devices, topics and
// waiting messages are rows of the database, one transaction per post. Tokens are never logged.
#include <cctype>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "tools/devserver/Database.h"
#include "tools/devserver/DeviceTables.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

const std::string kPushBase = "/BrimhaltPush/";
// Compared with size(), so the limit is in bytes: 200 bytes hold 100 letters of two UTF-8 bytes
// each.
constexpr std::size_t kMaxTitle = 200;
// Send applies this limit to the data and to the body alike.
constexpr std::size_t kMaxData = 4096;
constexpr std::size_t kMaxPoll = 20;

// The generator is seeded from two device draws on the first call and kept for later ones. A digit
// takes one draw modulo 16, and as 16 divides the 2^64 possible draws evenly, the sixteen digits
// are equally likely.
std::string RandomHex(int digits) {
    static std::random_device device;
    static std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digits; ++i) out += hex[random() % 16];
    return out;
}

bool ValidTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > 64) return false;
    // isalnum needs a value in unsigned char's range; a plain char from a non-ASCII byte could be
    // negative.
    for (const unsigned char c : topic)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') return false;
    return true;
}

// This is the form Register makes with RandomHex(32). The two lengths must change together, or new
// tokens would be refused as unknown.
bool ValidToken(const std::string& token) {
    return token.size() == 32 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A device and bundle that are already registered get their stored token back, so repeating the
// call is harmless. The lookup and the insert sit in the same Write.
DevResponse Register(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"device", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string device = request.form.Get("device"), bundle = request.form.Get("bundle");
    if (device.empty() || device.size() > 256 || bundle.empty() || bundle.size() > 256)
        return ErrorReply("error", "bad device or bundle");
    std::string token;
    const bool stored = db.Write([&] {
        if (auto known = PushTokenOf(db, device, bundle)) {
            token = *known;
            return true;
        }
        token = RandomHex(32);
        return AddPushDevice(db, {token, device, bundle, {}});
    });
    if (!stored) return ErrorReply("error", "not stored");
    return DevResponse::Json(nlohmann::json{{"token", token}, {"error", ""}}.dump());
}

DevResponse Subscribe(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"token", "topic"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string topic = request.form.Get("topic"), token = request.form.Get("token");
    if (!ValidTopic(topic)) return ErrorReply("error", "bad topic");
    // The lambda returns false for an unknown token and for a failed insert alike; known tells the
    // two apart and so is tested before stored.
    bool known = false;
    const bool stored = db.Write([&] {
        known = ValidToken(token) && HasPushToken(db, token);
        return known && AddPushTopic(db, token, topic);
    });
    if (!known) return ErrorReply("error", "unknown token");
    if (!stored) return ErrorReply("error", "not stored");
    return DevResponse::Json(R"({"error": ""})");
}

DevResponse Poll(Database& db, const DevRequest& request) {
    if (!request.form.Has("token")) return ErrorReply("error", "missing field token");
    const std::string token = request.form.Get("token");
    bool known = false;
    std::vector<PushMessage> taken;
    const bool stored = db.Write([&] {
        known = ValidToken(token) && HasPushToken(db, token);
        if (!known) return false;
        auto messages = TakePushMessages(db, token, kMaxPoll);
        // No value means the take failed. An empty list is a success and leads to a reply with no
        // messages.
        if (!messages) return false;
        taken = std::move(*messages);
        return true;
    });
    if (!known) return ErrorReply("error", "unknown token");
    if (!stored) return ErrorReply("error", "not stored");
    nlohmann::json messages = nlohmann::json::array();
    for (const auto& m : taken) messages.push_back({{"id", m.id}, {"title", m.title}, {"body", m.body}, {"data", m.data}});
    // Titles and bodies may hold bytes that are not valid UTF-8, on which dump throws by default;
    // replace writes U+FFFD for them instead. The -1 keeps the output on one line.
    return DevResponse::Json(nlohmann::json{{"messages", messages}, {"error", ""}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

DevResponse Send(Database& db, const DevRequest& request) {
    // Failures carry the same keys as a successful reply, with an empty id and 0 recipients.
    const auto failed = [](const std::string& why) {
        return DevResponse::Json(nlohmann::json{{"id", ""}, {"recipients", 0}, {"error", why}}.dump());
    };
    const std::string missing = MissingField(request.form, {"title", "body"});
    if (!missing.empty()) return failed("missing field " + missing);
    const bool byTopic = request.form.Has("topic"), byToken = request.form.Has("token");
    // Equal flags mean that neither or both were given, and a send takes exactly one kind of
    // target.
    if (byTopic == byToken) return failed("give a topic or a token");
    const std::string title = request.form.Get("title"), body = request.form.Get("body"), data = request.form.Get("data");
    if (title.size() > kMaxTitle) return failed("title too long");
    if (data.size() > kMaxData) return failed("data too long");
    if (body.size() > kMaxData) return failed("body too long");
    if (title.empty() && body.empty()) return failed("give a title or a body");
    const std::string topic = request.form.Get("topic"), token = request.form.Get("token");
    if (byTopic && !ValidTopic(topic)) return failed("bad topic");
    // One id serves the whole send: a topic with three tokens gets three messages with the same
    // id.
    const std::string id = RandomHex(16);
    // Starts true because a topic send looks up no token and would otherwise be answered as
    // unknown.
    bool known = true;
    std::vector<std::string> tokens;
    const bool stored = db.Write([&] {
        if (byToken) {
            known = ValidToken(token) && HasPushToken(db, token);
            if (!known) return false;
            tokens = {token};
        } else {
            // A topic without subscribers gives an empty list: nothing is added, ok stays true and
            // the reply reports 0 recipients with no error.
            tokens = TokensOnTopic(db, topic);
        }
        bool ok = true;
        // After the first failure the remaining tokens are skipped, and the false result has the
        // send answered as not stored.
        for (const auto& t : tokens) ok = ok && AddPushMessage(db, {t, id, title, body, data});
        return ok;
    });
    if (!known) return failed("unknown token");
    if (!stored) return failed("not stored");
    return DevResponse::Json(nlohmann::json{{"id", id}, {"recipients", tokens.size()}, {"error", ""}}.dump());
}

} // namespace

// The handlers capture db by reference, so server must outlive them.
void RegisterPushEndpoints(Router& router, ServerState& server) {
    Database& db = server.db;
    router.Add(kPushBase + "register.jsp", [&db](const DevRequest& r) { return Register(db, r); });
    router.Add(kPushBase + "subscribe.jsp", [&db](const DevRequest& r) { return Subscribe(db, r); });
    router.Add(kPushBase + "poll.jsp", [&db](const DevRequest& r) { return Poll(db, r); });
    router.Add(kPushBase + "send.jsp", [&db](const DevRequest& r) { return Send(db, r); });
}

} // namespace devserver
