// The push-message stand-in: devices register for a token, subscribe it to topics and poll
// for their messages; maintainers and tests send to a topic or a token. Tokens are never logged.
#include <nlohmann/json.hpp>
#include <cctype>
#include <memory>
#include <random>
#include <vector>
#include <string>

#include "tools/devserver/DeviceRecords.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

const std::string kPushBase = "/BrimhaltPush/";
constexpr std::size_t kMaxTitle = 200;
constexpr std::size_t kMaxData = 4096;
constexpr std::size_t kMaxPoll = 20;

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
    for (const unsigned char c : topic)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') return false;
    return true;
}

bool ValidToken(const std::string& token) {
    return token.size() == 32 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Devices: [{"device", "bundle", "token", "topics": [...]}]; pending messages:
// [{"token", "id", "title", "body", "data"}], oldest first.
struct PushState {
    DeviceRecords devices;
    DeviceRecords pending;
    explicit PushState(const StateStore& files) : devices(files, "push_devices.json"), pending(files, "push_pending.json") {}

    nlohmann::json* FindToken(nlohmann::json& all, const std::string& token) const {
        if (!ValidToken(token)) return nullptr;
        for (auto& d : all)
            if (d.is_object() && d.value("token", "") == token) return &d;
        return nullptr;
    }
};

DevResponse Register(const PushState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"device", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string device = request.form.Get("device"), bundle = request.form.Get("bundle");
    if (device.empty() || device.size() > 256 || bundle.empty() || bundle.size() > 256)
        return ErrorReply("error", "bad device or bundle");
    nlohmann::json all = state.devices.All();
    for (const auto& d : all)
        if (d.is_object() && d.value("device", "") == device && d.value("bundle", "") == bundle)
            return DevResponse::Json(nlohmann::json{{"token", d.value("token", "")}, {"error", ""}}.dump());
    const std::string token = RandomHex(32);
    if (!state.devices.Append({{"device", device}, {"bundle", bundle}, {"token", token}, {"topics", nlohmann::json::array()}}))
        return ErrorReply("error", "not stored");
    return DevResponse::Json(nlohmann::json{{"token", token}, {"error", ""}}.dump());
}

DevResponse Subscribe(const PushState& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"token", "topic"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string topic = request.form.Get("topic");
    if (!ValidTopic(topic)) return ErrorReply("error", "bad topic");
    nlohmann::json all = state.devices.All();
    nlohmann::json* device = state.FindToken(all, request.form.Get("token"));
    if (!device) return ErrorReply("error", "unknown token");
    auto& topics = (*device)["topics"];
    if (!topics.is_array()) topics = nlohmann::json::array();
    for (const auto& t : topics)
        if (t == topic) return DevResponse::Json(R"({"error": ""})");
    topics.push_back(topic);
    if (!state.devices.Replace(all)) return ErrorReply("error", "not stored");
    return DevResponse::Json(R"({"error": ""})");
}

DevResponse Poll(const PushState& state, const DevRequest& request) {
    if (!request.form.Has("token")) return ErrorReply("error", "missing field token");
    const std::string token = request.form.Get("token");
    nlohmann::json all = state.devices.All();
    if (!state.FindToken(all, token)) return ErrorReply("error", "unknown token");
    nlohmann::json pending = state.pending.All();
    nlohmann::json messages = nlohmann::json::array();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& m : pending) {
        if (m.is_object() && m.value("token", "") == token && messages.size() < kMaxPoll) {
            m.erase("token");
            messages.push_back(std::move(m));
        } else {
            kept.push_back(std::move(m));
        }
    }
    if (!messages.empty() && !state.pending.Replace(kept)) return ErrorReply("error", "not stored");
    return DevResponse::Json(nlohmann::json{{"messages", messages}, {"error", ""}}.dump());
}

DevResponse Send(const PushState& state, const DevRequest& request) {
    const auto failed = [](const std::string& why) {
        return DevResponse::Json(nlohmann::json{{"id", ""}, {"recipients", 0}, {"error", why}}.dump());
    };
    const std::string missing = MissingField(request.form, {"title", "body"});
    if (!missing.empty()) return failed("missing field " + missing);
    const bool byTopic = request.form.Has("topic"), byToken = request.form.Has("token");
    if (byTopic == byToken) return failed("give a topic or a token");
    const std::string title = request.form.Get("title"), body = request.form.Get("body"), data = request.form.Get("data");
    if (title.size() > kMaxTitle) return failed("title too long");
    if (data.size() > kMaxData) return failed("data too long");
    if (body.size() > kMaxData) return failed("body too long");
    if (title.empty() && body.empty()) return failed("give a title or a body");
    nlohmann::json all = state.devices.All();
    std::vector<std::string> tokens;
    if (byToken) {
        if (!state.FindToken(all, request.form.Get("token"))) return failed("unknown token");
        tokens.push_back(request.form.Get("token"));
    } else {
        const std::string topic = request.form.Get("topic");
        if (!ValidTopic(topic)) return failed("bad topic");
        for (const auto& d : all) {
            if (!d.is_object() || !d.contains("topics") || !d["topics"].is_array()) continue;
            for (const auto& t : d["topics"])
                if (t == topic) tokens.push_back(d.value("token", ""));
        }
    }
    const std::string id = RandomHex(16);
    nlohmann::json pending = state.pending.All();
    for (const auto& token : tokens)
        pending.push_back({{"token", token}, {"id", id}, {"title", title}, {"body", body}, {"data", data}});
    if (pending.size() > DeviceRecords::kMaxRecords)
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pending.size() - DeviceRecords::kMaxRecords));
    if (!tokens.empty() && !state.pending.Replace(pending)) return failed("not stored");
    return DevResponse::Json(nlohmann::json{{"id", id}, {"recipients", tokens.size()}, {"error", ""}}.dump());
}

} // namespace

void RegisterPushEndpoints(Router& router, ServerState& server) {
    auto state = std::make_shared<PushState>(server.files);
    router.Add(kPushBase + "register.jsp", [state](const DevRequest& r) { return Register(*state, r); });
    router.Add(kPushBase + "subscribe.jsp", [state](const DevRequest& r) { return Subscribe(*state, r); });
    router.Add(kPushBase + "poll.jsp", [state](const DevRequest& r) { return Poll(*state, r); });
    router.Add(kPushBase + "send.jsp", [state](const DevRequest& r) { return Send(*state, r); });
}

} // namespace devserver
