// What a player sees in the garage and the race HUD without pieces covering each other: the
// livery row beside the driver's buttons, the lock panel beside the shop column, the news strip
// under the tell-a-friend panel, the camera's name clear of the HUD buttons, no stand-in count in
// the NOS shop and the dial in its corner from the race's first frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "content/HudLayout.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/render/Camera.h"
#include "garage/LiveryButton.h"
#include "race_view/hud/SpeedoHUD.h"

namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Describe(const PixelRect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + ")";
}

class ScreenOverlapsPlaythrough : public GarageStartFixture {
protected:
    // OVERLAP_SHOTS=1 keeps the frames the test reads, full size, in /tmp.
    static void Keep(const std::string& name) { KeepShot(Frame(), "OVERLAP_SHOTS", "/tmp/overlap-" + name + ".png"); }

    static PixelRect Rect(const std::string& name) { return RectOf(Live(name)); }

    // Every shown object of those names is clear of every one of the others.
    static void ExpectApart(const std::vector<engine::GameObject*>& mine, const std::vector<std::string>& others) {
        for (engine::GameObject* go : mine) {
            const PixelRect a = RectOf(go);
            if (a.w <= 0) continue;
            for (const std::string& name : others) {
                const PixelRect b = Rect(name);
                EXPECT_FALSE(Overlap(a, b)) << go->name() << " " << Describe(a) << " covers " << name << " " << Describe(b);
            }
        }
    }

    // The label is clear of every shown button of its own layer.
    static void ExpectClearOfButtons(engine::GameObject* label) {
        const PixelRect a = RectOf(label);
        ASSERT_GT(a.w, 0) << label->name() << " is not on screen";
        int buttons = 0;
        for (engine::GameObject* go : engine::AllGameObjects(false)) {
            if (go->layer() != label->layer() || !go->activeInHierarchy()) continue;
            if (!go->GetComponent<engine::UIBoxCollider>() && !go->GetComponent<engine::BoxCollider>()) continue;
            ++buttons;
            const PixelRect b = RectOf(go);
            EXPECT_FALSE(Overlap(a, b)) << label->name() << " " << Describe(a) << " covers " << go->name() << " " << Describe(b);
        }
        EXPECT_GT(buttons, 2);
    }

    // The next-car arrow until the shown car is one of those named.
    void StepToCarWith(const std::function<bool()>& done) {
        for (int i = 0; i < 12 && !done(); ++i) {
            ASSERT_TRUE(ClickObject("NextCarButton"));
            RunSeconds(0.6);
        }
        ASSERT_TRUE(done());
    }

    int dials = 0;
    int frameNo = 0;
    // The frame drawn shows no dial across the screen: its speed needle is a few hundred pixels
    // in the corner, thousands drawn full size.
    void ExpectNoDialAcross() {
        const engine::Picture p = Frame();
        const int needle = CountNear(p, {0, 0, kWidth, kHeight}, ToRgb(content::HudColours::kSpeedNeedle), 30);
        if (needle > 2000) KeepShot(p, "OVERLAP_SHOTS", "/tmp/overlap-dial-" + std::to_string(frameNo) + ".png");
        EXPECT_LT(needle, 2000) << "the dial drew across the screen, frame " << frameNo;
        ++frameNo;
    }
    void ExpectDialsCornered() {
        ExpectNoDialAcross();
        for (SpeedoHUD* hud : engine::FindObjectsOfType<SpeedoHUD>()) {
            engine::Camera* camera = hud->camera();
            if (!camera || !camera->enabled() || !hud->gameObject()->activeInHierarchy()) continue;
            ++dials;
            EXPECT_LE(camera->rect.width, hud->size.x + 0.001f) << "the dial drew across the screen";
            EXPECT_LE(camera->rect.height, hud->size.y + 0.001f);
        }
    }
    // C steps the chase camera through its views: each one's name clear of the HUD's buttons.
    void CheckCameraNames();

    static std::vector<engine::GameObject*> ShownLiveryButtons() {
        std::vector<engine::GameObject*> out;
        for (LiveryButton* b : engine::FindObjectsOfType<LiveryButton>())
            if (b->gameObject()->activeInHierarchy()) out.push_back(b->gameObject());
        return out;
    }
};

TEST_F(ScreenOverlapsPlaythrough, TheGaragesRowsAndPanelsLeaveEachOtherClear) {
    Keep("garage");
    // The news line scrolls clear of the profile card and the top menu.
    ExpectApart({Live("NewsArea")}, {"profileButton", "MoreButton", "CreditsButton", "AchievementsButton", "Settings"});
    // A car of several liveries: its row beside the driver's and the classic buttons.
    StepToCarWith([] { return ShownLiveryButtons().size() > 1; });
    if (HasFatalFailure()) return;
    RunSeconds(0.5);
    Keep("liveries");
    ExpectApart(ShownLiveryButtons(), {"OutfitButton", "HelmetShopButton", "ClassicButton"});
    // Drawn with the garage's interface, so the panels opened over it cover the row.
    for (engine::GameObject* livery : ShownLiveryButtons())
        EXPECT_EQ(livery->layer(), Live("OutfitButton")->layer()) << "the livery row draws over the garage's panels";
    // Every car of the line-up: the lock panel's pieces, whichever show, beside the shop column,
    // the driver's buttons, the arrow and the livery row.
    bool sawLocked = false;
    for (int car = 0; car < 12; ++car) {
        ASSERT_TRUE(ClickObject("NextCarButton"));
        RunSeconds(0.6);
        Keep("car" + std::to_string(car));
        std::vector<engine::GameObject*> lock;
        if (Shown("unlockBackground")) {
            sawLocked = true;
            EXPECT_TRUE(Shown("CoinPriceButton") || Shown("GemPriceButton")) << "car " << car << ": the buy box shows no price";
            lock.push_back(Live("unlockBackground")->transform()->Find("Background")->gameObject());
        }
        for (const char* name : {"CoinPriceButton", "GemPriceButton", "WatchCarAdsButton", "ShareCarButton", "messageLabel",
                                 "GiftButton", "rewardButton", "garageButton", "airplaneButton", "soccerButton"})
            if (engine::GameObject* go = Live(name)) lock.push_back(go);
        ExpectApart(lock, {"VideoCarsPress", "PlayerLevel", "HelmetShopButton", "OutfitButton", "PhotoModeButton",
                           "NextCarButton", "CarName", "NewsArea", "Settings Button"});
        std::vector<engine::GameObject*> hints;
        for (const char* name : {"GiftButton", "rewardButton", "garageButton", "airplaneButton", "soccerButton"})
            if (engine::GameObject* go = Live(name)) hints.push_back(go);
        ExpectApart(hints, {"CoinPriceButton", "GemPriceButton", "CustomizePanel"});
        if (Shown("unlockBackground")) {
            for (engine::GameObject* hint : hints) {
                EXPECT_FALSE(Overlap(RectOf(hint), RectOf(lock.front()))) << hint->name() << " covers the prices' panel";
            }
        }
        ExpectApart(ShownLiveryButtons(), {"OutfitButton", "HelmetShopButton", "ClassicButton", "CoinPriceButton",
                                           "GemPriceButton", "WatchCarAdsButton", "ShareCarButton", "CarName"});
    }
    EXPECT_TRUE(sawLocked);
}

TEST_F(ScreenOverlapsPlaythrough, TheNewsStripStaysUnderTheTellAFriendPanel) {
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 5.0));
    RunSeconds(0.5);
    // The news line scrolls under the panel's title: nothing of it may move on the card.
    const PixelRect strip = Rect("NewsArea");
    ASSERT_GT(strip.w, 0);
    const engine::Picture before = Frame();
    Keep("tell");
    RunSeconds(1.0);
    const engine::Picture after = Frame();
    const PixelRect card{340, strip.y, 600, strip.h};
    int changed = 0;
    for (int y = card.y; y < card.y + card.h; ++y)
        for (int x = card.x; x < card.x + card.w; ++x) {
            const Rgb a = At(before, x, y), b = At(after, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
        }
    EXPECT_EQ(changed, 0) << "the news line shows through the tell-a-friend panel";
}

TEST_F(ScreenOverlapsPlaythrough, TheNosShopShowsNoStandInCount) {
    ASSERT_TRUE(ClickObject("NosShopButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("BuyNos"); }, 5.0));
    RunSeconds(0.5);
    Keep("nos");
    // NOS never runs out: its count is the int maximum, which must not show.
    if (Shown("NosCount")) {
        EXPECT_NE(LabelText("NosCount"), std::to_string(INT_MAX));
    }
}

TEST_F(ScreenOverlapsPlaythrough, TheDialKeepsItsCornerAndTheCameraNameClearsTheButtons) {
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("free", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    DrawEveryFrame();
    ChooseItem("TestTrack", [] { return !Shown("TestTrack") || ActiveScene() == "TestTrack"; });
    // Every frame of the race's start: a shown dial's camera keeps to its corner.
    auto cornered = [this] { ExpectDialsCornered(); };
    ASSERT_TRUE(StepUntil([&] { cornered(); return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 60.0)) << ActiveScene();
    for (int i = 0; i < 20; ++i) {
        Step();
        cornered();
    }
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([&] { cornered(); return Shown("Pause Button"); }, 10.0));
    for (int i = 0; i < 30; ++i) {
        Step();
        cornered();
    }
    EXPECT_GT(dials, 0);
    CheckCameraNames();
}

TEST_F(ScreenOverlapsPlaythrough, InTheArenaTooTheDialKeepsItsCornerAndTheCameraNameClearsTheButtons) {
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("singleAI"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("singleAI", [] { return Shown("SoccerDrift"); });
    RunSeconds(0.6);
    DrawEveryFrame();
    ChooseItem("SoccerDrift", [] { return !Shown("SoccerDrift"); });
    ASSERT_TRUE(StepUntil([this] { ExpectDialsCornered(); return Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    for (int i = 0; i < 20; ++i) {
        Step();
        ExpectDialsCornered();
    }
    ASSERT_TRUE(ClickObject("SkipIntro"));
    for (int i = 0; i < 200; ++i) {
        Step();
        ExpectDialsCornered();
    }
    EXPECT_GT(dials, 0);
    CheckCameraNames();
}

void ScreenOverlapsPlaythrough::CheckCameraNames() {
    for (int view = 0; view < 3; ++view) {
        Press(engine::KeyCode::C);
        RunSeconds(0.6);
        Keep(ActiveScene() + "-camera" + std::to_string(view));
        engine::Transform* label = Live("Camera Button")->transform()->Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_NE(LabelText(label->gameObject()), "");
        ExpectClearOfButtons(label->gameObject());
    }
}

} // namespace
