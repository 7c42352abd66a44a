/*
 * Shapes prompts and carries one model request from settings to answer. Run gets the settings
 * through Service, which passes them on only when CheckAddress accepts the address, then posts the
 * body, waits, and gives the reply to the call's own reader. Failures that Run finds go through
 * Fail, and logged replies and reasons pass through Redact first.
 */
#include "inhouse/MarkingRequest.h"

#include <memory>

#include "engine/Log.h"
#include "engine/UrlParts.h"
#include "engine/WebRequest.h"
#include "inhouse/PromptList.h"

namespace QVStandardExt {
namespace {

using platform::LanguageModelSettings;

void Fail(const std::string& reason) { engine::Logger::LogError("Request failed: " + MarkingRequest::Redact(reason)); }

// A request still in flight when its routine is stopped is aborted.
struct AbortOnExit {
    std::shared_ptr<engine::WebRequest> request;
    // Also runs when the routine ends normally; the isDone test then leaves the finished request
    // alone.
    ~AbortOnExit() {
        if (request && !request->isDone()) request->Abort();
    }
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so without this return the loop would never
    // end. Redact relies on it when a service has no key.
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

ShapedPrompt ShapePrompt(const std::string& inputText, const std::string& prompt) {
    ShapedPrompt shaped{std::string(), inputText};
    const PromptList* list = prompt.empty() ? nullptr : PromptList::Instance();
    const PromptList::PromptItem* item = list ? list->GetItem(prompt) : nullptr;
    if (!item) return shaped;
    if (!item->User.empty()) shaped.user = item->User + "\n" + inputText;
    shaped.system = item->System;
    return shaped;
}

std::string MarkingRequest::CheckAddress(const std::string& url) {
    const auto parts = engine::ParseUrl(url);
    if (!parts) return "the service address is not an absolute address";
    if (!parts->user.empty()) return "the service address carries a user part";
    if (parts->scheme == "https") return "";
    // The scheme alone does not decide: http passes only with a loopback host, and the next line
    // gives other hosts their own reason.
    if (parts->scheme == "http" && engine::IsLoopbackHost(parts->host)) return "";
    if (parts->scheme == "http") return "plain http is only allowed to this machine";
    return "the service address must use https";
}

std::optional<platform::LanguageModelService> MarkingRequest::Service(LanguageModelSettings::Service service,
                                                                      std::string& reason) {
    auto settings = LanguageModelSettings::Get(service, reason);
    if (!settings) return std::nullopt;
    // An empty string means the address is allowed, so reason is also left empty on success.
    reason = CheckAddress(settings->address);
    if (!reason.empty()) return std::nullopt;
    return settings;
}

std::optional<std::string> MarkingRequest::UnreadableReply() {
    engine::Logger::LogError("Request failed: unreadable reply");
    return std::nullopt;
}

std::string MarkingRequest::Redact(std::string text) {
    for (auto service : {LanguageModelSettings::Service::ChatGPT, LanguageModelSettings::Service::Gemini}) {
        const std::string key = LanguageModelSettings::KeyOf(service);
        text = ReplaceAll(std::move(text), key, "[key]");
    }
    return text;
}

engine::Routine MarkingRequest::Run(MarkingCall call) {
    std::string reason;
    const auto settings = Service(call.service, reason);
    if (!settings) {
        Fail(reason);
        co_return;
    }
    const std::string url = settings->address + call.path;
    AbortOnExit guard{engine::WebRequest::PostRaw(url, std::move(call.body), "application/json")};
    engine::WebRequest& request = *guard.request;
    // The key enters the headers only here, so a call can be built with "{key}" and never hold the
    // key itself.
    for (const auto& [name, value] : call.headers) request.SetRequestHeader(name, ReplaceAll(value, "{key}", settings->key));
    // Only the configured address went through CheckAddress; a followed redirect could take the
    // request to one that did not.
    request.SetFollowRedirects(false);
    request.SetConnectTimeout(settings->connectTimeout);
    request.SetTimeout(settings->timeout);
    request.SetMaxBodyBytes(kMaxReplyBytes);
    co_await request.Send();

    if (!request.error().empty()) {
        if (request.responseCode() == 400)
            engine::Logger::LogError("Bad Request Response: " + Redact(request.text()));
        Fail(request.error());
        co_return;
    }
    engine::Logger::Log("Response: " + Redact(request.text()));
    // The reader gets the reply as received, since only the logged copy is redacted.
    const std::optional<std::string> answer = call.process(request.text());
    if (answer && call.getText) call.getText(*answer);
}

} // namespace QVStandardExt
