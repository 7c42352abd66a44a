/*
 * Chooses a language-model client by the configured model and awaits its request, so the caller's
 * routine lasts as long as the client's. The short form is a plain function, so the current prompt
 * is read when it is called, before the routine it returns is awaited.
 */
#include "inhouse/MarkingManager.h"

#include "inhouse/ApplicationConfig.h"
#include "inhouse/GPTIntegration.h"
#include "inhouse/GeminiIntegration.h"

namespace QVStandardExt {

engine::Routine MarkingManager::GetArabicMarking(std::string txt, std::string prompt, MarkedTextCallback getText) {
    // Started first, then awaited: g++ 12 mishandles temporaries inside a co_await expression.
    engine::RoutineHandle client;
    // Just one case runs, so getText may be moved in both.
    switch (ApplicationConfig::MarkingModel()) {
        case ApplicationConfig::MarkingModels::Gemini:
            client = GeminiIntegration::GetArabicMarking(txt, prompt, std::move(getText));
            break;
        case ApplicationConfig::MarkingModels::ChatGPT:
            client = GPTIntegration::GetArabicMarking(txt, prompt, std::move(getText));
            break;
        default:
            co_return;   // an unknown model: no request, no answer
    }
    co_await client;
}

engine::Routine MarkingManager::GetArabicMarking(std::string txt, MarkedTextCallback getText) {
    return GetArabicMarking(std::move(txt), ApplicationConfig::CurrentPrompt(), std::move(getText));
}

} // namespace QVStandardExt
