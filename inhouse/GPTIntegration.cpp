/*
 * Builds a chat request from a text and a prompt, has MarkingRequest send it and picks the answer
 * out of the reply. GetArabicMarking starts the private coroutine, which fills a MarkingCall with
 * the body from CreateRequestBody, the path, the headers and ProcessResponse as the reader of the
 * reply. The body goes through plain structs first and becomes JSON in the ToJson overloads.
 * Nothing is kept between calls.
 */
#include "inhouse/GPTIntegration.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "core/TextUtf8.h"
#include "inhouse/InhouseTimerUtil.h"

namespace QVStandardExt {
namespace {

using Json = nlohmann::ordered_json;

// The content is written as an array of typed parts even when there is only one.
Json ToJson(const GPTIntegration::Message& message) {
    Json content = Json::array();
    for (const auto& part : message.content) content.push_back(Json{{"type", part.type}, {"text", part.text}});
    return Json{{"role", message.role}, {"content", std::move(content)}};
}

// The keys are spelled out by hand, so a new field of OpenAIRequestContent is not sent until it
// gets a pair here. ordered_json keeps the pairs in this order.
Json ToJson(const GPTIntegration::OpenAIRequestContent& request) {
    Json messages = Json::array();
    for (const auto& message : request.messages) messages.push_back(ToJson(message));
    return Json{{"model", request.model},
                {"messages", std::move(messages)},
                {"response_format", Json{{"type", request.response_format.type}}},
                {"temperature", request.temperature},
                {"max_completion_tokens", request.max_completion_tokens},
                {"top_p", request.top_p},
                {"frequency_penalty", request.frequency_penalty},
                {"presence_penalty", request.presence_penalty}};
}

GPTIntegration::Message TextMessage(const std::string& role, const std::string& text) {
    GPTIntegration::Message message;
    message.role = role;
    message.content.push_back(GPTIntegration::Content{"text", TextUtf8::Sanitize(text)});
    return message;
}

} // namespace

engine::RoutineHandle GPTIntegration::GetArabicMarking(const std::string& text, const std::string& prompt,
                                                       MarkedTextCallback getText) {
    return Utiles::TimerUtil::CallCoroutine(getArabicMarking(text, prompt, std::move(getText)));
}

GPTIntegration::OpenAIRequestContent GPTIntegration::CreateMessages(const std::string& inputText) {
    return CreateMessages(std::string(), inputText);
}

GPTIntegration::OpenAIRequestContent GPTIntegration::CreateMessages(const std::string& system,
                                                                    const std::string& inputText) {
    OpenAIRequestContent request;
    // An empty system text adds no message at all, so the request then holds just the user
    // message.
    if (!system.empty()) request.messages.push_back(TextMessage("system", system));
    request.messages.push_back(TextMessage("user", inputText));
    return request;
}

std::string GPTIntegration::CreateRequestBody(const std::string& inputText, const std::string& prompt) {
    const ShapedPrompt shaped = ShapePrompt(inputText, prompt);
    return ToJson(CreateMessages(shaped.system, shaped.user)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Walks choices[0].message.content and checks the type at each step, since malformed text, an
// error object or a null content may arrive instead. For {"choices":[{"message":{"content":" abc
// "}}]} the result is abc.
std::optional<std::string> GPTIntegration::ProcessResponse(const std::string& response) {
    const Json reply = Json::parse(response, nullptr, false);
    if (!reply.is_object()) return MarkingRequest::UnreadableReply();
    auto choices = reply.find("choices");
    // The empty check must come before [0], which on a const array does no bounds check.
    if (choices == reply.end() || !choices->is_array() || choices->empty()) return MarkingRequest::UnreadableReply();
    const Json& first = (*choices)[0];
    if (!first.is_object()) return MarkingRequest::UnreadableReply();
    auto message = first.find("message");
    if (message == first.end() || !message->is_object()) return MarkingRequest::UnreadableReply();
    auto content = message->find("content");
    if (content == message->end() || !content->is_string()) return MarkingRequest::UnreadableReply();
    return UTILES::Trim(content->get<std::string>());
}

// The strings are taken by value so that they live in the coroutine frame; references could dangle
// once GetArabicMarking has returned to its caller.
engine::Routine GPTIntegration::getArabicMarking(std::string inputText, std::string prompt,
                                                 MarkedTextCallback getText) {
    MarkingCall call;
    call.service = platform::LanguageModelSettings::Service::ChatGPT;
    call.path = kPath;
    call.body = CreateRequestBody(inputText, prompt);
    // Only the placeholder {key} is written here; this code does not handle the key itself.
    call.headers = {{"Authorization", "Bearer {key}"}};
    call.process = &ProcessResponse;
    call.getText = std::move(getText);
    engine::Routine request = MarkingRequest::Run(std::move(call));
    co_await std::move(request);
}

} // namespace QVStandardExt
