#pragma once
// Text marking through a hosted generate-content service. The key travels in the
// service's key header, never in the address.
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "inhouse/MarkingRequest.h"

namespace QVStandardExt {

class GeminiIntegration {
public:
    struct GeminiPart {
        std::string text;
    };
    struct GeminiContent {
        std::vector<GeminiPart> parts;
    };
    struct GeminiRequest {
        GeminiContent system_instruction;   // empty parts without a system text
        std::vector<GeminiContent> contents;
    };
    struct Candidate {
        GeminiContent content;
        std::string finishReason;
    };
    struct GeminiResponse {
        std::vector<Candidate> candidates;
        std::string modelVersion;
    };

    static constexpr const char* kPath = "/v1beta/models/gemini-1.5-flash:generateContent";
    static constexpr const char* kKeyHeader = "x-goog-api-key";

    // The endpoint from the settings, "" while they are unusable.
    static std::string ApiUrl();

    static engine::RoutineHandle GetArabicMarking(const std::string& text, const std::string& prompt,
                                                  MarkedTextCallback getText);
    static GeminiRequest CreateMessages(const std::string& inputText);
    static GeminiRequest CreateMessages(const std::string& system, const std::string& inputText);
    static std::string CreateRequestBody(const std::string& inputText, const std::string& prompt);
    // The first candidate's first part, trimmed; none (logged) for a reply that does not hold one.
    static std::optional<std::string> ProcessResponse(const std::string& response);

private:
    static engine::Routine getArabicMarking(std::string inputText, std::string prompt, MarkedTextCallback getText);
};

} // namespace QVStandardExt
