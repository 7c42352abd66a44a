/*
 * Builds a generate-content request from a text and a prompt, has MarkingRequest send it and picks
 * the answer out of the reply. GetArabicMarking starts the private coroutine, which hands over the
 * body, the path, the key header and ProcessResponse as the reader of the reply. The system text
 * travels in a field of its own, apart from the user's contents. Nothing is kept between calls.
 */
#include "inhouse/GeminiIntegration.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "core/TextUtf8.h"
#include "inhouse/InhouseTimerUtil.h"

namespace QVStandardExt {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const GeminiIntegration::GeminiContent& content) {
    Json parts = Json::array();
    for (const auto& part : content.parts) parts.push_back(Json{{"text", part.text}});
    return Json{{"parts", std::move(parts)}};
}

// system_instruction is written even without a system text, then as {"parts":[]}. A new field of
// GeminiRequest needs its own pair here to be sent.
Json ToJson(const GeminiIntegration::GeminiRequest& request) {
    Json contents = Json::array();
    for (const auto& content : request.contents) contents.push_back(ToJson(content));
    return Json{{"system_instruction", ToJson(request.system_instruction)}, {"contents", std::move(contents)}};
}

} // namespace

std::string GeminiIntegration::ApiUrl() {
    std::string reason;
    // Service() also fills in a reason, which is dropped here: the caller sees only the empty
    // string.
    const auto service = MarkingRequest::Service(platform::LanguageModelSettings::Service::Gemini, reason);
    return service ? service->address + kPath : std::string();
}

engine::RoutineHandle GeminiIntegration::GetArabicMarking(const std::string& text, const std::string& prompt,
                                                          MarkedTextCallback getText) {
    return Utiles::TimerUtil::CallCoroutine(getArabicMarking(text, prompt, std::move(getText)));
}

GeminiIntegration::GeminiRequest GeminiIntegration::CreateMessages(const std::string& inputText) {
    return CreateMessages(std::string(), inputText);
}

GeminiIntegration::GeminiRequest GeminiIntegration::CreateMessages(const std::string& system,
                                                                   const std::string& inputText) {
    GeminiRequest request;
    // Sanitizing happens here, before serialising, so the structs already hold clean UTF-8 when
    // ToJson copies them.
    if (!system.empty()) request.system_instruction.parts.push_back(GeminiPart{TextUtf8::Sanitize(system)});
    GeminiContent user;
    user.parts.push_back(GeminiPart{TextUtf8::Sanitize(inputText)});
    request.contents.push_back(std::move(user));
    return request;
}

std::string GeminiIntegration::CreateRequestBody(const std::string& inputText, const std::string& prompt) {
    const ShapedPrompt shaped = ShapePrompt(inputText, prompt);
    // Compact output with Arabic letters left as UTF-8; the replace handler keeps an invalid byte
    // from throwing.
    return ToJson(CreateMessages(shaped.system, shaped.user)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Walks candidates[0].content.parts[0].text and gives up at the first step that is absent or of
// another type. For {"candidates":[{"content":{"parts":[{"text":" abc "}]}}]} the result is abc.
// Further candidates and parts are not read.
std::optional<std::string> GeminiIntegration::ProcessResponse(const std::string& response) {
    const Json reply = Json::parse(response, nullptr, false);
    if (!reply.is_object()) return MarkingRequest::UnreadableReply();
    auto candidates = reply.find("candidates");
    if (candidates == reply.end() || !candidates->is_array() || candidates->empty()) return MarkingRequest::UnreadableReply();
    const Json& first = (*candidates)[0];
    if (!first.is_object()) return MarkingRequest::UnreadableReply();
    auto content = first.find("content");
    if (content == first.end() || !content->is_object()) return MarkingRequest::UnreadableReply();
    auto parts = content->find("parts");
    // The conditions rely on their order: parts must be a non-empty array before its first element
    // is looked at.
    if (parts == content->end() || !parts->is_array() || parts->empty() || !(*parts)[0].is_object()) return MarkingRequest::UnreadableReply();
    auto text = (*parts)[0].find("text");
    if (text == (*parts)[0].end() || !text->is_string()) return MarkingRequest::UnreadableReply();
    return UTILES::Trim(text->get<std::string>());
}

// Takes the strings by value, since the coroutine may outlive the references its caller was given.
engine::Routine GeminiIntegration::getArabicMarking(std::string inputText, std::string prompt,
                                                    MarkedTextCallback getText) {
    MarkingCall call;
    call.service = platform::LanguageModelSettings::Service::Gemini;
    call.path = kPath;
    call.body = CreateRequestBody(inputText, prompt);
    // The header value is only the placeholder {key}, so the key does not pass through this code.
    call.headers = {{kKeyHeader, "{key}"}};
    call.process = &ProcessResponse;
    call.getText = std::move(getText);
    engine::Routine request = MarkingRequest::Run(std::move(call));
    co_await std::move(request);
}

} // namespace QVStandardExt
