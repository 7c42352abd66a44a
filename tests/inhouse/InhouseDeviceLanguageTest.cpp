/*
 * Checks how locale names map to a system language, that the language can be set again after a
 * reset, and that the main thread is told apart from a worker.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using engine::Application;
using engine::SystemLanguage;

namespace {

// The part before "_" or "-" decides, and region and encoding are ignored. It must match as a
// whole: "arz" is not cut down to "ar".
TEST(InhouseDeviceLanguage, LocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"ar_EG.UTF-8", SystemLanguage::Arabic}, {"ar", SystemLanguage::Arabic},     {"en_GB", SystemLanguage::English},
        {"fr-CA", SystemLanguage::French},       {"C", SystemLanguage::Unknown},     {"POSIX", SystemLanguage::Unknown},
        {"arz", SystemLanguage::Unknown},        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
}

class DeviceLanguageTest : public EngineFixture {};

TEST_F(DeviceLanguageTest, SettableAndResetAndMainThread) {
    Application::SetSystemLanguage(SystemLanguage::Arabic);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Arabic);
    Application::ResetForTests();
    Application::SetSystemLanguage(SystemLanguage::Spanish);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Spanish);
    EXPECT_TRUE(engine::IsMainThread());
    // It starts as true, so false proves that the worker wrote it; the join finishes that write
    // before the check.
    bool worker = true;
    std::thread([&] { worker = engine::IsMainThread(); }).join();
    EXPECT_FALSE(worker);
}

} // namespace
