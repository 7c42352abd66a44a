/*
 * Declares the request structs, the reply reader and the entry point for marking a text through
 * chat completions. CreateMessages fills an OpenAIRequestContent, CreateRequestBody serialises it,
 * and ProcessResponse takes the answer from the raw reply. All functions are static, so no
 * instance is needed.
 */
#pragma once
// Text marking through a hosted chat-completions service.
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "inhouse/MarkingRequest.h"

namespace QVStandardExt {

class GPTIntegration {
public:
    struct Content {
        std::string type = "text";
        std::string text;
    };
    // One turn of the conversation; the role is "system" or "user" in the messages CreateMessages
    // builds.
    struct Message {
        std::string role;
        std::vector<Content> content;
    };
    struct ResponseFormat {
        std::string type = "text";
    };
    // The defaults are what is sent, as CreateMessages sets nothing but messages. The member names
    // equal the JSON keys, but the keys are written separately in the source file, so renaming a
    // member here does not change the request.
    struct OpenAIRequestContent {
        std::string model = "gpt-3.5-turbo";
        std::vector<Message> messages;
        ResponseFormat response_format;
        int temperature = 1;
        int max_completion_tokens = 2048;
        int top_p = 1;
        int frequency_penalty = 0;
        int presence_penalty = 0;
    };
    struct ChoiceMessage {
        std::string role;
        std::string content;
    };
    struct Choice {
        ChoiceMessage message;
    };
    struct OpenAIResponse {
        std::vector<Choice> choices;
    };
    // Declared by the service's older completion call; never sent.
    struct OpenAIRequestModel {
        std::string model;
        std::string prompt;
        int max_tokens = 0;
        double temperature = 0.0;
    };

    static constexpr const char* kPath = "/v1/chat/completions";

    static engine::RoutineHandle GetArabicMarking(const std::string& text, const std::string& prompt,
                                                  MarkedTextCallback getText);
    static OpenAIRequestContent CreateMessages(const std::string& inputText);
    static OpenAIRequestContent CreateMessages(const std::string& system, const std::string& inputText);
    static std::string CreateRequestBody(const std::string& inputText, const std::string& prompt);
    // The first choice's answer, trimmed; none (logged) for a reply that does not hold one.
    static std::optional<std::string> ProcessResponse(const std::string& response);

private:
    // The coroutine behind GetArabicMarking; it owns copies of its arguments.
    static engine::Routine getArabicMarking(std::string inputText, std::string prompt, MarkedTextCallback getText);
};

} // namespace QVStandardExt
