#pragma once
// Text-marking tests: the in-house library reset, the prompt and marked-text lists
// dropped, and the language-model settings file written into the test's data folder.
#include <fstream>
#include <string>

#include "InhouseCoreFixture.h"
#include "inhouse/MarkedTextList.h"
#include "inhouse/PromptList.h"
#include "platform/LanguageModelSettings.h"

class MarkingFixture : public InhouseCoreFixture {
protected:
    // Made-up keys of the services' alphabets and lengths.
    static inline const std::string kGptKey = "sk-" + std::string(150, 'G') + "_test-key42";
    static inline const std::string kGeminiKey = "AIzaTestKey_" + std::string(27, 'g');

    void SetUp() override {
        InhouseCoreFixture::SetUp();
        QVStandardExt::PromptList::ResetForTests();
        QVStandardExt::MarkedTextList::ResetForTests();
        platform::LanguageModelSettings::Reload();
    }
    void TearDown() override {
        QVStandardExt::PromptList::ResetForTests();
        QVStandardExt::MarkedTextList::ResetForTests();
        InhouseCoreFixture::TearDown();
        platform::LanguageModelSettings::Reload();
    }

    void WriteSettings(const std::string& json) {
        std::ofstream(data->File(platform::LanguageModelSettings::kFileName)) << json;
        platform::LanguageModelSettings::Reload();
    }
    // Both services at one address with the made-up keys.
    void Settings(const std::string& address, double timeout = 10.0) {
        const std::string t = std::to_string(timeout);
        WriteSettings(R"({"ChatGPT":{"address":")" + address + R"(","key":")" + kGptKey + R"(","timeout":)" + t +
                      R"(},"Gemini":{"address":")" + address + R"(","key":")" + kGeminiKey + R"(","timeout":)" + t + "}}");
    }
    void UseModel(QVStandardExt::ApplicationConfig::MarkingModels model) {
        QVStandardExt::ApplicationConfig::Instance()->markingModel = model;
    }
};
