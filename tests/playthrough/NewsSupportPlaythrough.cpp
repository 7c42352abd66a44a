// The garage's news strip as a returning player sees it (the stand-in's first line, and a
// mouse drag on the strip that moves the line and leaves the garage camera still), and the
// about page's buttons: the support mail and the review prompt on their stand-ins.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "content/HudLayout.h"
#include "engine/render/Camera.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelInGameNews.h"
#include "ui/UIInputDynamic.h"
#include "platform/MailComposer.h"
#include "platform/UrlOpener.h"

namespace {

class NewsSupportPlaythrough : public GarageStartFixture {
protected:
    // A mouse drag from the centre of go by dx pixels, in small steps.
    void Drag(engine::GameObject* go, int dx) {
        const PixelRect r = RectOf(go);
        ASSERT_GT(r.w, 0) << (go ? go->name() : "null") << " is not on screen";
        // Rectangles count y from the top while the mouse counts it from the bottom, hence the
        // flip: a rectangle with y 10 and height 20 has its centre row at 20, which becomes
        // kHeight - 21.
        const float x0 = static_cast<float>(r.x + r.w / 2), y0 = static_cast<float>(kHeight - 1 - (r.y + r.h / 2));
        engine::Input::SetMousePosition(x0, y0);
        engine::Input::SetMouseButton(0, true);
        Step();
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i) {
            // Each position is worked out from x0, so rounding does not add up and the last step
            // lands on x0 + dx. With dx at -120 the pointer moves 12 pixels to the left per frame.
            engine::Input::SetMousePosition(x0 + static_cast<float>(i * dx) / kSteps, y0);
            Step();
        }
        engine::Input::SetMouseButton(0, false);
        Step();
    }
};

TEST_F(NewsSupportPlaythrough, TheStripShowsTheStandInsLineAndADragMovesItNotTheCamera) {
    const std::string first = "Welcome back to Brimhalt, driver!";
    ASSERT_TRUE(StepUntil([&] { return LabelText("NewsLabel") == first; }, 10.0)) << LabelText("NewsLabel");
    EXPECT_TRUE(DevserverRequested("get_news.jsp"));
    EXPECT_FALSE(Live("NewsLoading")) << "the loading text goes with the first line";
    // The line scrolls in from the right and is drawn inside the strip.
    ASSERT_TRUE(StepUntil([] {
        // Both ends must lie strictly inside the strip, so a line still entering at the right edge
        // keeps the wait going, as does a missing rectangle.
        const auto line = ObjectRect("NewsLabel");
        const auto area = ObjectRect("NewsArea");
        return line && area && line->x + line->w < area->x + area->w && line->x > area->x;
    }, 20.0));
    const auto area = ObjectRect("NewsArea");
    ASSERT_TRUE(area);
    const engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/news_strip.png");
    EXPECT_TRUE(RectHasInk(frame, *area, kTextInk));

    auto* label = Live("NewsLabel");
    auto* camera = CameraRotate::instance.get();
    ASSERT_TRUE(label && camera);
    const float cameraYaw = camera->transform()->eulerAngles().y;
    const float before = label->transform()->position().x;
    Drag(Live("NewsArea"), -120);
    const float moved = label->transform()->position().x - before;
    EXPECT_LT(moved, -0.0f) << "the line follows the pointer";
    // At that rate the tolerance of half a degree equals about 5 pixels of drag, so a camera that
    // took even one of the ten steps would fail.
    EXPECT_NEAR(camera->transform()->eulerAngles().y, cameraYaw, 0.5f) << "the garage camera stays still (a drag of 120 pixels turns it 12 degrees)";
    EXPECT_TRUE(Shown("SinglePlayerButton")) << "the interface stays shown";
}

TEST_F(NewsSupportPlaythrough, TheAboutPagesButtonsOpenTheSupportMailAndTheReviewPrompt) {
    ASSERT_TRUE(ClickObject("MoreButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("AboutPage"); }, 3.0));
    RunSeconds(0.5);
    const engine::Picture page = Frame();
    KeepShot(page, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/about_links.png");
    for (const char* name : {"SocialButton", "MicroBlogButton", "VideoButton", "ShortVideoButton", "WebsiteButton",
                             "MailSupportButton", "RateUsButton"}) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(RectHasInk(page, *r, kTextInk)) << name << " shows its caption";
    }

    ASSERT_TRUE(ClickObject("MailSupportButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("MailComposerDialog"); }, 2.0));
    RunSeconds(0.3);
    const engine::Picture mail = Frame();
    KeepShot(mail, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/mail_dialog.png");
    // The newline after the id is part of the search, so a longer id that merely starts with this
    // one does not match.
    EXPECT_NE(LabelText("MailBody").find("ID : " + ConfigFile::UserId() + "\n"), std::string::npos) << LabelText("MailBody");
    EXPECT_TRUE(RectHasInk(mail, ObjectRect("MailBody").value_or(PixelRect{}), kTextInk));
    ASSERT_TRUE(ClickObject("MailCancel"));
    ASSERT_TRUE(StepUntil([] { return !Live("MailComposerDialog"); }, 2.0));
    EXPECT_TRUE(platform::MailComposer::LastSavedPath().empty()) << "a cancelled mail is not saved";

    ASSERT_TRUE(ClickObject("RateUsButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("StoreReviewDialog"); }, 2.0));
    RunSeconds(0.3);
    KeepShot(Frame(), "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/review_dialog.png");
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("StoreReviewDialog"); }, 2.0)) << "Escape answers Later";
    EXPECT_TRUE(Shown("AboutPage")) << "the page under the prompt stays";
    ASSERT_TRUE(ClickObject("WebsiteButton"));
    // This has to be fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(platform::UrlOpener::opened().empty());
    EXPECT_EQ(platform::UrlOpener::opened().back(), ConfigFile::TavroskUrl);
}

TEST_F(NewsSupportPlaythrough, TheSupportChatSendsATypedMessageAndShowsTheAnswer) {
    ASSERT_TRUE(ClickObject("MoreButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("AboutPage"); }, 3.0));
    RunSeconds(0.5);
    const engine::Picture about = Frame();
    KeepShot(about, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/about_support.png");
    for (const char* name : {"SupportButton", "QuickSend"}) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(RectHasInk(about, *r, kTextInk)) << name << " shows its caption";
    }
    // The support facts at the top left carry this run's own player id.
    ExpectGolden(about, "tests/playthrough/golden/about_page.png", 24, 0.03);

    ASSERT_TRUE(ClickObject("SupportButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("SupportChat"); }, 3.0));
    ASSERT_TRUE(StepUntil([this] { return DevserverRequested("PostSupport"); }, 5.0));
    ASSERT_TRUE(ClickObject("SupportInput"));
    Type("Hello");
    Step(2);
    ASSERT_TRUE(SupportChatView::instance() && SupportChatView::instance()->userInput);
    EXPECT_EQ(SupportChatView::instance()->userInput->text(), "Hello");
    const engine::Picture typed = Frame();
    KeepShot(typed, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/support_typed.png");
    EXPECT_TRUE(RectHasInk(typed, ObjectRect("SupportInput").value_or(PixelRect{}), kTextInk)) << "the typed text shows";
    ASSERT_TRUE(ClickObject("SupportSend"));
    RunSeconds(5.0);
    // The view is fetched and checked again after the five seconds, not kept from before the wait.
    auto* view = SupportChatView::instance();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->realCount, 2) << "the message and the support's answer";
    const engine::Picture chat = Frame();
    KeepShot(chat, "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/support_chat.png");
    int shown = 0;
    for (const auto& row : view->children) {
        // The list can hold empty slots and rows that carry no message; they are passed over and
        // not counted.
        if (!row || !row->currentSupportmessage) continue;
        ++shown;
        const auto r = RectOf(row->Currect().messageText->gameObject());
        EXPECT_TRUE(RectHasInk(chat, r, kTextInk)) << row->currentSupportmessage->Message;
    }
    // Without this count the loop above would pass even if it had found no row with a message.
    EXPECT_EQ(shown, 2);
    ExpectGolden(chat, "tests/playthrough/golden/support_chat.png");

    // Escape closes the chat, then the page; the garage's badge has no count to show.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("SupportChat"); }, 3.0));
    EXPECT_TRUE(Shown("AboutPage"));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("AboutPage"); }, 3.0));
    RunSeconds(6.0);
    // A hidden badge proves little by itself; this shows that the unread count was really asked
    // for.
    EXPECT_TRUE(DevserverRequested("UnreadSupport"));
    EXPECT_FALSE(Shown("Badge")) << "every answer was read in the chat";
}

TEST_F(NewsSupportPlaythrough, TheTestTracksBoardScrollsARaceLine) {
    StartTimeTrialOnTestTrack();
    // A fatal assertion inside a helper returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    auto* ticker = engine::FindObjectOfType<UILabelInGameNews>();
    ASSERT_TRUE(ticker);
    // rfind with position 0 tests for a prefix, so the rest of the line may be anything.
    ASSERT_TRUE(StepUntil([&] { return ticker->Text().rfind("Brimhalt Speedway", 0) == 0; }, 20.0)) << ticker->Text();
    EXPECT_TRUE(DevserverRequested("get_news_2.jsp"));
    // The line is drawn on the board once it scrolls into the chase camera's view.
    const engine::Vector3 centre = Live("NewsBoard")->transform()->Find("Face")->position();
    engine::Camera* lens = nullptr;
    // The mask is tested for a shared bit, not for equality, so a camera that draws further layers
    // counts too. If several match, the last in the list is taken.
    for (engine::Camera* camera : engine::Camera::allCameras())
        if (camera->cullingMask & content::kWorldCullingMask) lens = camera;
    ASSERT_TRUE(lens);
    const engine::Vector3 p = lens->WorldToScreenPoint(centre);
    // A point behind the camera also projects to some x and y, so the depth is checked before
    // those are used.
    ASSERT_GT(p.z, 0.0f) << "the board stands in front of the camera";
    // A box of 180 by 40 pixels centred on the face, with y flipped to count from the top: a point
    // at x 640, y 300 gives a left edge of 550 and a top of kHeight - 320. It is worked out once,
    // so it fits only while the view of the board holds still.
    const PixelRect board{static_cast<int>(p.x) - 90, kHeight - static_cast<int>(p.y) - 20, 180, 40};
    bool drawn = false;
    // The text comes and goes as it scrolls, so frames are sampled every quarter second for up to
    // 10 seconds, and the first one with ink ends the search.
    for (int i = 0; i < 40 && !drawn; ++i) {
        RunSeconds(0.25);
        drawn = RectHasInk(Frame(), board, {255, 217, 51}, 60, 6);
    }
    KeepShot(Frame(), "BRIMHALT_KEEP_NEWS_SHOTS", "/tmp/race_board.png");
    EXPECT_TRUE(drawn) << "the race line is drawn on the board";
}

} // namespace
