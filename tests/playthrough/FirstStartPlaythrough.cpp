// The first start as a player gets it: the language chooser, by mouse and by keyboard, the
// splash scene with its progress, the garage in the chosen language, a second start without
// the chooser, and the connection alert when the server cannot be reached.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/AlertDialog.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "menus/CheckLanguage.h"
#include "menus/SelectLanguageGui.h"
#include "platform/NativeAlert.h"
#include "support/PlaythroughFixture.h"
#include "ui/Translations.h"

namespace {

namespace theme = content::theme;

Rgb InkOf(engine::Color c) {
    const engine::Color32 c32(c);
    return {c32.r, c32.g, c32.b};
}

// A loopback port nothing listens on.
int RefusingPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        return 9;   // discard: refused on a machine without it
    }
    close(fd);
    return ntohs(address.sin_port);
}

// UTF-8 of the Arabic presentation forms (U+FB50 to U+FEFF), which shaping produces.
bool HasShapedArabic(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        if (a == 0xEF && b >= 0xAD && b <= 0xBB) return true;
    }
    return false;
}

class FirstStartPlaythrough : public PlaythroughFixture {
protected:
    static bool Marked(const std::string& tile) {
        auto* go = Live(tile);
        auto* marker = go ? go->transform()->Find("selected") : nullptr;
        return marker && marker->gameObject()->activeSelf();
    }

    // The chooser's frame: every tile shows its name in the text colour, the frame has content.
    void ExpectChooserDrawn() {
        const engine::Picture frame = Frame();
        EXPECT_FALSE(IsOneColour(frame));
        for (const char* tile : {"EN", "AR", "ES", "continue"}) {
            SCOPED_TRACE(tile);
            const auto rect = ObjectRect(tile);
            ASSERT_TRUE(rect);
            const Rgb ink = std::string(tile) == "continue" ? InkOf(theme::Colours::kTextDark) : InkOf(theme::Colours::kText);
            EXPECT_TRUE(RectHasInk(frame, *rect, ink, 40, 40));
            EXPECT_GT(CountContrast(frame, *rect), 200);
        }
    }

    // Every text of the screens shown now is its key's text in the language, and none is a
    // bare key; some must be shown unless optional.
    static void ExpectTextsIn(LanguageCode language, bool optional = false) {
        int seen = 0;
        for (auto* text : engine::FindObjectsOfType<ThemeText>()) {
            if (!text->isActiveAndEnabled() || text->key.empty() || !text->label) continue;
            SCOPED_TRACE(text->key);
            EXPECT_TRUE(Translations::Dictionary().count(text->key)) << "no translation row";
            EXPECT_EQ(text->label->text(), Translations::Get(text->key, language));
            ++seen;
        }
        if (!optional) {
            EXPECT_GT(seen, 0);
        }
    }

    bool ReachGarage() { return StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 40.0); }

    // The continue button, then the splash scene's first frame.
    void ContinueToSplash() {
        ASSERT_TRUE(ClickObject("continue"));
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SplashScene"; }, 2.0));
        Step();
    }
};

TEST_F(FirstStartPlaythrough, TheMouseChoosesSpanishAndASecondStartSkipsTheChooser) {
    Step(3);
    ASSERT_EQ(ActiveScene(), "SelectLanguage");
    ExpectChooserDrawn();
    ExpectGolden(Frame(), "tests/playthrough/golden/first_start_chooser.png");
    ExpectTextsIn(LanguageCode::EN);

    ASSERT_TRUE(ClickObject("ES"));
    Step();
    EXPECT_TRUE(Marked("ES"));
    EXPECT_FALSE(Marked("EN"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);
    // The marker frames the tile in the accent colour.
    const auto es = ObjectRect("ES");
    ASSERT_TRUE(es);
    EXPECT_GT(CountNear(Frame(), PixelRect{es->x - 12, es->y - 12, es->w + 24, es->h + 24}, InkOf(theme::Colours::kAccent), 30), 1000);
    ExpectTextsIn(LanguageCode::ES);

    ContinueToSplash();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CheckLanguage::FlagKey(), 0), 1);
    const engine::Picture splash = Frame();
    EXPECT_FALSE(IsOneColour(splash));
    ExpectGolden(splash, "tests/playthrough/golden/first_start_splash.png");
    EXPECT_TRUE(StepUntil([&] { return DevserverRequested("get_config.jsp"); }, 10.0));

    // The progress follows the start: its step text moves on and its bar fills.
    std::set<std::string> steps;
    float firstFill = -1.0f, lastFill = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        auto* step = Live("StartupStep");
        auto* fill = Live("ProgressFill");
        if (!step || !fill || ActiveScene() != "SplashScene") return ActiveScene() == "MainmenuGarage";
        steps.insert(step->GetComponent<ThemeText>()->key);
        lastFill = fill->transform()->localScale().x;
        if (firstFill < 0.0f) firstFill = lastFill;
        return false;
    }, 40.0));
    EXPECT_TRUE(steps.count("SplashConfig"));
    EXPECT_GE(steps.size(), 2u);
    EXPECT_GT(lastFill, firstFill + 100.0f);
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);
    Step(2);
    ExpectTextsIn(LanguageCode::ES, true);

    Restart();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() != "SelectLanguage"; }, 1.0));
    EXPECT_FALSE(SelectLanguageGui::Instance);
    ASSERT_TRUE(ReachGarage());
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);
}

TEST_F(FirstStartPlaythrough, TheKeyboardAloneChoosesArabicDrawnRightToLeft) {
    Step(3);
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("EN"));
    Press(engine::KeyCode::RightArrow);
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("AR"));
    Press(engine::KeyCode::Return);
    EXPECT_TRUE(Marked("AR"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::AR);
    Press(engine::KeyCode::Tab);
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("continue"));
    // The chooser's texts are Arabic now, shaped and drawn right to left.
    ExpectTextsIn(LanguageCode::AR);
    auto* title = Live("Title");
    ASSERT_TRUE(title);
    auto* label = title->GetComponent<engine::UILabel>();
    EXPECT_TRUE(HasShapedArabic(label->processedText())) << label->processedText();
    ASSERT_TRUE(ObjectRect("continue"));
    EXPECT_TRUE(RectHasInk(Frame(), *ObjectRect("continue"), InkOf(theme::Colours::kTextDark), 40, 40));

    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SplashScene"; }, 2.0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CheckLanguage::FlagKey(), 0), 1);
    ASSERT_TRUE(ReachGarage());
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::AR);
    Step(2);
    ExpectTextsIn(LanguageCode::AR, true);
}

TEST_F(FirstStartPlaythrough, WithoutTheServerTheConnectionAlertIsDrawnAndTryAgainRetries) {
    // A first start whose server addresses refuse every connection.
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
    auto settings = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(settings.is_discarded());
    const std::string refused = "127.0.0.1:" + std::to_string(RefusingPort());
    for (auto& [key, host] : settings["hosts"].items())
        if (key != "room_service") host = refused;
    ASSERT_TRUE(engine::AtomicFile::Write(serverSettingsFile, settings.dump()));
    Restart();
    Step(3);

    ContinueToSplash();
    const double splashAt = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(StepUntil([] { return platform::NativeAlert::IsShown(); }, 15.0));
    EXPECT_GE(engine::Time::realtimeSinceStartup() - splashAt, 10.5);
    Step(2);
    EXPECT_EQ(ActiveScene(), "SplashScene");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const engine::Picture alert = Frame();
    const auto button = ObjectRect(content::AlertDialog::kButtonName);
    ASSERT_TRUE(button);
    EXPECT_TRUE(RectHasInk(alert, *button, InkOf(theme::Colours::kTextDark), 40, 40));
    EXPECT_TRUE(RectHasInk(alert, PixelRect{340, 180, 600, 100}, InkOf(theme::Colours::kAccent), 40, 200));   // the title
    ExpectGolden(alert, "tests/playthrough/golden/first_start_connection_error.png");
    ExpectTextsIn(LanguageCode::EN);

    // "Try again" by mouse: the alert goes, time runs and the start is tried again, which
    // with the server still away ends in the alert once more, answered from the keyboard.
    ASSERT_TRUE(ClickObject(content::AlertDialog::kButtonName));
    EXPECT_FALSE(platform::NativeAlert::IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Step();
    EXPECT_FALSE(Live(content::AlertDialog::kName));
    const int shown = platform::NativeAlert::ShownCount();
    ASSERT_TRUE(StepUntil([&] { return platform::NativeAlert::ShownCount() > shown; }, 15.0));
    Step();
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(platform::NativeAlert::IsShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ActiveScene(), "SplashScene");
}

} // namespace
