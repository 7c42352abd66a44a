/*
 * Fetches name/value settings from the server and keeps them for the whole process. OnStart runs
 * Fetch, which posts a form and passes the body to ApplyReply; that uses ReadReply to parse it and
 * replaces the list only for a readable reply without an error. Until then Get answers from the
 * list as it stands, so callers receive their default for names it lacks.
 */
#include "inhouse/ServerAppConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "inhouse/ApplicationConfig.h"

namespace QVStandardExt {

bool ServerAppConfig::IsReady = false;
std::vector<ServerAppConfig::Config> ServerAppConfig::Configs;

namespace {

std::string Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::string ServerAppConfig::Get(const std::string& name, const std::string& defVal) {
    for (const Config& c : Configs)
        if (c.Name == name) return c.Value;
    return defVal;
}

// The reply is cleared first, so an early return never leaves entries of an earlier call in it.
ServerAppConfig::ReplyRead ServerAppConfig::ReadReply(const std::string& body, Reply& reply) {
    reply = Reply{};
    if (body.empty()) return ReplyRead::Absent;
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    // Malformed text parses to a discarded value, which is neither null nor an object, so it falls
    // through to NotJson.
    if (j.is_null()) return ReplyRead::Absent;
    if (!j.is_object()) return ReplyRead::NotJson;
    reply.Error = Text(j, "Error");
    auto list = j.find("Configs");
    if (list != j.end() && list->is_array())
        for (const auto& item : *list) {
            // An item that is not an object still adds an entry with empty name and value, so the
            // list keeps the length of the server's array.
            Config c;
            if (item.is_object()) c = Config{Text(item, "Name"), Text(item, "Value")};
            reply.Configs.push_back(std::move(c));
        }
    return ReplyRead::Read;
}

void ServerAppConfig::ApplyReply(const std::string& body) {
    Reply reply;
    switch (ReadReply(body, reply)) {
        case ReplyRead::Absent: return;
        case ReplyRead::NotJson:
            engine::Logger::LogException("ServerAppConfig : the reply is not a JSON record");
            return;
        case ReplyRead::Read: break;
    }
    // A reported error leaves the list and the ready flag untouched, even when the reply carries
    // settings as well.
    if (!reply.Error.empty()) {
        engine::Logger::LogError(reply.Error);
        return;
    }
    Configs = std::move(reply.Configs);
    // Set after the list is replaced, and also for a reply with no settings: ready means a reply
    // was accepted, not that the list has entries.
    IsReady = true;
}

void ServerAppConfig::ResetForTests() {
    IsReady = false;
    Configs.clear();
}

void ServerAppConfig::OnStart() { StartRoutine(Fetch()); }

engine::Routine ServerAppConfig::Fetch() {
    engine::WebForm form;
    form.AddField("app", ApplicationConfig::ApplicationName());
    form.AddField("version", "1");
    // The local handle keeps the request in the routine's frame across the wait, as it is read
    // again afterwards.
    auto request = engine::WebRequest::Post(ApplicationConfig::ServerUrl() + "app_config.jsp", std::move(form));
    co_await request->Send();
    if (!request->error().empty()) {
        engine::Logger::LogError(request->error(), this);
        co_return;
    }
    ApplyReply(request->text());
}

} // namespace QVStandardExt
