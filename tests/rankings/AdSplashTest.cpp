// The splash advert popup: its picture shown for the display time, a time-out after five 1 s
// waits whose late answer changes nothing, the scene guard and the tap.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "platform/UrlOpener.h"
#include "rankings/AdSplash.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

// The picture both good addresses serve: 8 by 4 pixels of four bytes, so 128 bytes all set to 200,
// encoded as PNG and handed over as a string because that is what the reply takes as its body.
std::string SmallPng() {
    engine::Picture p;
    p.width = 8;
    p.height = 4;
    p.rgba.assign(8 * 4 * 4, 200);
    const auto png = engine::ImageCodec::EncodePNG(p);
    return std::string(png.begin(), png.end());
}

class AdSplashTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        platform::UrlOpener::Reset();
        engine::SceneRegistry::Add("SplashScene", [] {});
        engine::SceneRegistry::Add("MainmenuGarage", [] {});
        engine::SceneManager::LoadScene("SplashScene");
        RunFrames(2);
        server.On("/ad.png", LoopbackReply::Ok(SmallPng(), "image/png"));
        // The handler holds its answer back until a test sets release. The flag is atomic because
        // the handler waits on it while the test goes on running frames.
        server.On("/slow.png", [this](const LoopbackRequest&) {
            while (!release) std::this_thread::yield();
            return LoopbackReply::Ok(SmallPng(), "image/png");
        });
    }
    void TearDown() override {
        // Release comes first: a handler still spinning, for instance after a failed assertion,
        // would otherwise leave its request unanswered through the wait for the network.
        release = true;
        engine::WebRequest::WaitForNetwork(5.0);
        EngineFixture::TearDown();
    }
    // The popup "Ad" with its "AdGui".
    AdSplash* Popup(const std::string& path, int displayTime, const std::string& url = "") {
        auto* root = engine::GameObject::Create("Ad");
        engine::DontDestroyOnLoad(root);   // as a popup over the splash is
        auto* gui = engine::GameObject::Create("AdGui");
        gui->transform()->SetParent(root->transform(), false);
        auto* picture = engine::GameObject::Create("texture");
        picture->transform()->SetParent(gui->transform(), false);
        auto* loading = engine::GameObject::Create("label");
        loading->transform()->SetParent(gui->transform(), false);
        auto* splash = gui->AddComponent<AdSplash>();
        // The widgets are assigned before Setup is called, so the component already has its
        // picture and label when the advert reaches it.
        splash->texture = picture->AddComponent<engine::UITexture>();
        splash->label = loading->AddComponent<engine::UILabel>();
        auto ad = std::make_shared<AdInfo>();
        ad->serverImageUrl = server.Url(path);
        ad->displayTime = displayTime;
        ad->url = url;
        splash->Setup(ad);
        return splash;
    }
    // Game seconds, each frame waiting for an answer in flight.
    void Play(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 3.8 s gives 76 frames of 0.05 s,
        // where a bare cast could lose one to floating-point error.
        const int frames = static_cast<int>(seconds / 0.05 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine::WebRequest::WaitForNetwork(0.0);
            RunFrames(1, 0.05);
        }
    }
    // The popup is recognised by its root's name, so no other object called "Ad" may be left
    // behind by an earlier popup in the same test.
    static bool Open() { return engine::GameObject::Find("Ad") != nullptr; }

    LoopbackHttpServer server;
    std::atomic<bool> release{false};
};

TEST_F(AdSplashTest, ThePictureShowsForTheDisplayTimeAShortOneBeingFour) {
    struct Case {
        int displayTime;
        double shownFor;
    } cases[] = {{0, 4.0}, {1, 4.0}, {2, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayTime);
        AdSplash* splash = Popup("/ad.png", c.displayTime, "https://example.com/offer");
        EXPECT_FALSE(splash->texture->gameObject()->activeSelf());
        // The picture comes through a real request, so the number of frames until it shows is not
        // fixed. The display time is measured from this point, not from Setup.
        ASSERT_TRUE(StepUntil(*clock, [&] { return splash->texture->gameObject()->activeSelf(); }, 2000, 0.05));
        EXPECT_TRUE(splash->texture->mainTexture());
        EXPECT_FALSE(splash->label->gameObject()->activeSelf());
        splash->OnClick();
        EXPECT_EQ(platform::UrlOpener::opened().back(), "https://example.com/offer");
        // The closing is bracketed from both sides. For a displayTime of 1 the popup is still open
        // 3.8 s after the picture showed and gone at 4.2 s; for 2 the marks are 1.8 s and 2.2 s.
        // That it is open at the first mark also shows that the tap did not close it.
        Play(c.shownFor - 0.2);
        EXPECT_TRUE(Open());
        Play(0.4);
        EXPECT_FALSE(Open());
    }
}

TEST_F(AdSplashTest, AnAnswerLaterThanFiveSecondsClosesWithTimeLimitAndChangesNothing) {
    AdSplash* splash = Popup("/slow.png", 4);
    // A Ref is kept because the widget's object is destroyed with the popup before it is looked at
    // again: the Ref then tests false, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> picture = splash->texture->gameObject();
    // 4.5 s lies inside the five one-second waits and 5.5 s beyond them, so the time-out must fall
    // between the two checks.
    RunSeconds(4.5, 0.05);
    EXPECT_TRUE(Open());
    RunSeconds(1.0, 0.05);
    EXPECT_FALSE(Open());
    EXPECT_EQ(log.CountContaining("time limit : " + server.Url("/slow.png")), 1);
    // The answer is let go only after the popup has closed. Waiting for the request and running
    // five frames gives late handling a chance to show itself before the last checks.
    release = true;
    engine::WebRequest::WaitForNetwork(5.0);
    RunFrames(5);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(picture);
}

TEST_F(AdSplashTest, AnotherSceneClosesItWithinASecondAndABrokenPictureClosesAtOnce) {
    Popup("/slow.png", 4);
    engine::SceneManager::LoadScene("MainmenuGarage");
    // The root survives the scene load, so its disappearance is the guard's work. 1.2 s covers one
    // whole wait and is far from the 5 s time-out, which therefore cannot be what closed it.
    RunSeconds(1.2, 0.05);
    EXPECT_FALSE(Open());
    release = true;
    engine::WebRequest::WaitForNetwork(5.0);
    // The splash scene is brought back before the second popup, since the scene guard would
    // otherwise close that one too and hide what the broken picture does.
    engine::SceneManager::LoadScene("SplashScene");
    RunFrames(2);
    // Only the eight signature bytes are those of a PNG. The download itself succeeds and the
    // failure comes when the picture is decoded.
    server.On("/broken.png", LoopbackReply::Ok("\x89PNG\r\n\x1a\nnot really", "image/png"));
    Popup("/broken.png", 4);
    ASSERT_TRUE(StepUntil(*clock, [] { return !Open(); }, 2000, 0.05));
    EXPECT_EQ(log.CountContaining(" : " + server.Url("/broken.png")), 1);
}

} // namespace
