// The garage's news strip against a loopback information server, and its reply reading.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/WebClientFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/DirectorGarage.h"
#include "menus/NewsBackground.h"
#include "menus/UILabelNews.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

namespace {

const char* kNewsPath = "/BrimhaltInfo/get_news.jsp";

// Dumping through the JSON library escapes the line breaks in news, so "A\nB" travels as valid
// JSON and comes back as two lines.
std::string NewsBody(const std::string& news, int next) {
    return nlohmann::json{{"News", news}, {"NextUpdate", next}, {"Error", ""}}.dump();
}

class NewsTickersTest : public WebClientFixture {
protected:
    // The current language is global and one test switches it to Arabic, so English is put back
    // for the tests that follow.
    void TearDown() override {
        Translations::SetCurrentLanguage(LanguageCode::EN);
        WebClientFixture::TearDown();
    }
    // A strip under an orthographic camera, fast enough that a line crosses in a second.
    UILabelNews* MakeStrip() {
        auto* camGo = engine::GameObject::Create("GuiCamera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1.0f;
        auto* labelGo = engine::GameObject::Create("NewsLabel");
        labelGo->transform()->SetParent(camGo->transform());
        labelGo->AddComponent<engine::UILabel>();
        loading = engine::GameObject::Create("NewsLoading");
        auto* strip = labelGo->AddComponent<UILabelNews>();
        // These fields are set before any frame runs, and a caller can still override them, as the
        // failure test does with ScrollSpeed.
        strip->loadingTextGO = loading;
        strip->ScrollSpeed = 4000.0f;
        strip->timeToRestart = 0.25f;
        return strip;
    }
    engine::GameObject* loading = nullptr;
};

TEST_F(NewsTickersTest, RepliesThatAreNotANewsRecordAreRefused) {
    // A reply without News is still read but has no lines at all (nullopt), whereas an empty News
    // gives one empty line and a trailing break adds an empty last line. The oversized case is
    // well-formed JSON whose text alone is kMaxBody long, so the wrapping takes the body past that
    // size.
    struct Case {
        std::string body;
        bool read;
        std::optional<std::vector<std::string>> lines;
    } cases[] = {
        {"not json", false, {}},
        {"[1, 2]", false, {}},
        {R"({"News": 5})", false, {}},
        {R"({"News": "a", "NextUpdate": "soon"})", false, {}},
        {"{\"News\": \"" + std::string(UILabelNews::kMaxBody, 'x') + "\"}", false, {}},
        {R"({"NextUpdate": 3})", true, std::nullopt},
        {R"({"News": ""})", true, std::vector<std::string>{""}},
        {R"({"News": "A\nB\n"})", true, std::vector<std::string>{"A", "B", ""}},
    };
    for (const Case& c : cases) {
        const auto reply = UILabelNews::ReadReply(c.body);
        // Only the first 40 characters are printed, as one of the bodies is longer than kMaxBody.
        ASSERT_EQ(reply.has_value(), c.read) << c.body.substr(0, 40);
        if (reply) {
            EXPECT_EQ(UILabelNews::SplitLines(reply->News), c.lines) << c.body;
        }
    }
}

TEST_F(NewsTickersTest, DirectionAndShapingFollowStyleLanguageAndLetters) {
    using Dir = UILabelNews::AnimationDir;
    const std::string latin = "Hello", arabic = "\u0645\u0631\u062d\u0628\u0627", oneLetter = "Race \u0627";
    // A localised strip goes by the language and ignores the letters, as the last row shows; one
    // that is not localised goes by the letters and ignores the language, as the fourth row shows.
    // Arabic letters force left to right even over an explicit RightToLeft, while the Arabic
    // language turns only Auto round.
    struct Case {
        const std::string* text;
        Dir dir;
        bool localised, arabicLanguage;
        bool leftToRight, shaped;
    } cases[] = {
        {&latin, Dir::Auto, true, true, true, true},           // shaped, and Auto turns left to right
        {&latin, Dir::RightToLeft, true, true, false, true},   // shaped, keeps its direction
        {&latin, Dir::LeftToRight, true, false, true, false},
        {&latin, Dir::Auto, false, true, false, false},
        {&oneLetter, Dir::RightToLeft, false, false, true, true},   // one Arabic letter: left to right
        {&arabic, Dir::Auto, false, false, true, true},
        {&arabic, Dir::RightToLeft, true, false, false, false},
    };
    for (const Case& c : cases) {
        const auto layout = UILabelNews::LayoutFor(*c.text, c.dir, c.localised, c.arabicLanguage);
        EXPECT_EQ(layout.leftToRight, c.leftToRight) << *c.text << " dir " << static_cast<int>(c.dir);
        EXPECT_EQ(layout.shaped, c.shaped) << *c.text << " dir " << static_cast<int>(c.dir);
    }
    // The U+0627 in oneLetter counted as Arabic above, so refusing U+0626 fixes the lower bound at
    // U+0627.
    EXPECT_FALSE(UILabelNews::HasArabicLetter("\u0626"));   // just below the range
    EXPECT_TRUE(UILabelNews::HasArabicLetter("\u0649"));
}

TEST_F(NewsTickersTest, LinesRunInTurnAndTheSameBodyChangesNothing) {
    server.On(kNewsPath, LoopbackReply::Ok(NewsBody("A\nB\nC", 30)));
    Translations::SetCurrentLanguage(LanguageCode::AR);
    UILabelNews* strip = MakeStrip();
    RunFrames(1);
    // The request leaves during a frame and is answered by the server in its own time, so the test
    // waits first for its arrival and then for the line to show.
    ASSERT_TRUE(server.WaitForCount(kNewsPath, 1));
    ASSERT_TRUE(Until([&] { return strip->Text() == "A"; }));
    const auto sent = server.RequestsTo(kNewsPath).front();
    // The bundle value is compared with itself, so this fixes the field names, their order and the
    // absence of further fields without tying the test to a bundle text.
    EXPECT_EQ(sent.fields, (std::vector<std::pair<std::string, std::string>>{{"language", "AR"}, {"bundle", sent.Field("bundle")}}));
    EXPECT_EQ(engine::GameObject::Find("NewsLoading"), nullptr) << "the loading text goes at the first good reply";
    EXPECT_EQ(strip->updateInterval, 30.0f);

    std::vector<std::string> shown{strip->Text()};
    // An entry is added only when the text changes, and the fourth one proves the wrap from C back
    // to A. The limit of 2000 frames ends the loop if the strip stands still.
    for (int i = 0; i < 2000 && shown.size() < 4; ++i) {
        RunFrames(1);
        if (strip->Text() != shown.back()) shown.push_back(strip->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "A"}));

    // The same body: the running line and the interval stay.
    server.On(kNewsPath, LoopbackReply::Ok(NewsBody("A\nB\nC", 30)));
    // Zero makes the next request due at once. It also differs from the 30 in the reply, so
    // finding it still 0 at the end shows that the repeated body was not applied.
    strip->updateInterval = 0.0f;
    const int line = strip->LineIndex();
    const int before = server.Count(kNewsPath);
    RunFrames(1);
    ASSERT_TRUE(server.WaitForCount(kNewsPath, before + 1));
    // The count rises when the request arrives, before the strip has dealt with the answer, so the
    // download is waited for separately.
    ASSERT_TRUE(Until([&] { return !strip->downloadingNews; }));
    EXPECT_EQ(strip->LineIndex(), line);
    EXPECT_EQ(strip->updateInterval, 0.0f);
}

TEST_F(NewsTickersTest, FailedAnswersKeepLinesAndIntervalAndNoneGoesOutWhileHeld) {
    server.On(kNewsPath, LoopbackReply::Ok(NewsBody("A\nB", 0)));
    UILabelNews* strip = MakeStrip();
    // A strip that does not scroll stays on its first line, so a later change of text could only
    // come from a reply.
    strip->ScrollSpeed = 0.0f;
    RunFrames(1);
    ASSERT_TRUE(Until([&] { return strip->Text() == "A"; }));
    EXPECT_EQ(strip->updateInterval, 0.0f) << "0: asks again on the next frame";
    RunFrames(2);
    ASSERT_TRUE(server.WaitForCount(kNewsPath, 2));

    // Four kinds of failure: a body that is not JSON, an empty body, an error status, and JSON
    // whose News is an array instead of text.
    for (const LoopbackReply& bad : {LoopbackReply::Ok("<html>oops</html>", "text/html"), LoopbackReply::Ok(""),
                                     LoopbackReply::Status(500), LoopbackReply::Ok(R"({"News": ["A"]})")}) {
        // With an interval of 0 the strip keeps asking, so a request may be under way with the
        // earlier reply. It has to finish before the bad reply is put in place; a higher count
        // then means the bad one was served.
        ASSERT_TRUE(Until([&] { return !strip->downloadingNews; }));
        server.On(kNewsPath, bad);
        const int before = server.Count(kNewsPath);
        ASSERT_TRUE(Until([&] { return !strip->downloadingNews && server.Count(kNewsPath) > before; }));
        RunFrames(1);
        EXPECT_EQ(strip->Text(), "A");
        EXPECT_EQ(strip->DownLoadedList, (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(strip->updateInterval, 0.0f);
    }
    EXPECT_TRUE(log.Contains("news error"));

    // Held: no request for a minute; the timer resumes on release.
    server.On(kNewsPath, LoopbackReply::Ok(NewsBody("A\nB", 0)));
    // A request still in flight could reach the server after held is read and upset the
    // comparison.
    ASSERT_TRUE(Until([&] { return !strip->downloadingNews; }));
    strip->updateInterval = 5.0f;
    strip->updateTimer = 0.0f;
    strip->OnPress(true);
    const int held = server.Count(kNewsPath);
    // A minute is twelve times the 5 s interval, so a timer that kept running during the hold
    // would show in the count.
    RunSeconds(60.0);
    EXPECT_EQ(server.Count(kNewsPath), held);
    strip->OnPress(false);
    // The timer was at 0 when the hold began, so the next request falls due 5 s after release.
    RunSeconds(5.1);
    EXPECT_TRUE(server.WaitForCount(kNewsPath, held + 1));
}

TEST_F(NewsTickersTest, TheAreaIgnoresPressesInThePhotoMode) {
    auto* rigGo = engine::GameObject::Create("Rig");
    auto* rig = rigGo->AddComponent<CameraRotate>();
    auto* area = engine::GameObject::Create("NewsArea")->AddComponent<NewsBackground>();
    // The presence of a DirectorGarage is all that stands for the photo mode in this scene.
    engine::GameObject::Create("Director")->AddComponent<DirectorGarage>();
    // Starts from a known 0 so that a change made by the press would show.
    rig->DisableRotating = 0.0f;
    area->OnPress(true);
    RunFrames(1);
    EXPECT_FALSE(area->mouseDown);
    EXPECT_EQ(rig->DisableRotating, 0.0f);
}

} // namespace
