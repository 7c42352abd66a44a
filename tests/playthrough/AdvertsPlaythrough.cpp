// A player watches rewarded videos on the local advert stand-in: free coins from the garage's
// video button until the day's limit, the free-NOS dialog.
#include <chrono>
#include <string>
#include <thread>

#include "GarageStartFixture.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "platform/RewardedVideo.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "rankings/LoadAd.h"
#include "ui/UITextureDynamic.h"
#include "ui/GuiManager.h"

namespace {

using Video = platform::RewardedVideo;

class AdvertsPlaythrough : public GarageStartFixture {
protected:
    // Looks the object up afresh on each call, since a restart replaces the scene. Null means that
    // the object isn't live or carries no LoadAd.
    static LoadAd* Button(const std::string& name) {
        engine::GameObject* go = Live(name);
        return go ? go->GetComponent<LoadAd>() : nullptr;
    }
    // The button may not exist yet when the wait begins, so each poll checks for it before reading
    // enable.
    bool Usable(const std::string& name) {
        return StepUntil([&] { return Button(name) && Button(name)->enable; }, 10.0);
    }
    // The journal writer is a thread of its own: at the test's speed a video's records would
    // still be queued when the next upload takes the journal.
    static void Settle() {
        // Measured in real time, not game time, because the writer runs on its own thread and no
        // frames are stepped here.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        GameData* profile = GameData::Current();
        // An empty queue isn't enough: the last record may have been taken off it and still be in
        // the middle of its write, which Writing covers.
        while ((profile->QueuedActions() > 0 || profile->Writing) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_EQ(profile->QueuedActions(), 0u);
    }
    // Reads the number the player sees, so a reward counts only once the label shows it. The text
    // must start with digits, or stoi throws.
    static int Coins() { return std::stoi(LabelText("CoinsCount")); }
    void KeepFrame(const char* name) { KeepShot(Frame(), "BRIMHALT_KEEP_ADVERT_SHOTS", std::string("/tmp/") + name + ".png"); }
    // One coin video watched whole from the button, its dialog closed by Return.
    void WatchCoinVideo() {
        // A failed ASSERT leaves only this helper, so callers check HasFatalFailure before they go
        // on.
        ASSERT_TRUE(Usable("FreeCoinsButton"));
        const int before = Coins();
        ASSERT_TRUE(ClickObject("FreeCoinsButton"));
        ASSERT_TRUE(Video::IsShowing());
        // The reward is due after about three seconds, and by 3.7 the video has closed itself.
        RunSeconds(3.7);
        ASSERT_FALSE(Video::IsShowing());
        ASSERT_TRUE(StepUntil([&] { return Coins() == before + AdManager::CoinsPerVideoAd; }, 5.0)) << Coins();
        ASSERT_TRUE(GuiManager::lastMsg);
        EXPECT_NE(GuiManager::lastMsg->name().find("YouGotCoinsFromVideoAd"), std::string::npos);
        Press(engine::KeyCode::Return);
        // The dialog must be gone before the next click on the garage.
        ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
    }
    // Garage -> Single player -> Free Drive -> Test Track, its intro skipped.
    void DriveFreeOnTestTrack() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        // One click on "free" may not bring the track list up, so it is repeated up to four times,
        // with 0.6 seconds for the page to change.
        for (int i = 0; i < 4 && !Shown("TestTrack"); ++i) {
            ASSERT_TRUE(ClickObject("free"));
            RunSeconds(0.6);
        }
        // The loop ends as soon as the track's button is gone, which is the sign that the choice
        // was taken.
        for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
            ASSERT_TRUE(ClickObject("TestTrack"));
            RunSeconds(0.5);
        }
        // The scene can be active before its interface is ready, so the wait asks for both.
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }
};

TEST_F(AdvertsPlaythrough, TheFreeNosDialogOffersAVideoAndSharesItsLinkThroughTheSheet) {
    // The sheet is static and outlives a single test, so it is cleared before use.
    platform::ShareSheet::ResetForTests();
    ASSERT_TRUE(Usable("FreeNosButton"));
    ASSERT_TRUE(ClickObject("FreeNosButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("Messages/FreeNos(Clone)") || Live("ShareButton"); }, 5.0));
    RunSeconds(0.5);
    KeepFrame("free_nos");
    ExpectGolden(Frame(), "tests/playthrough/golden/free_nos.png");
    ASSERT_TRUE(ClickObject("ShareButton"));
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    const std::string link = platform::ShareSheet::Current().url;
    const std::string prefix = ConfigFile::invitationPage() + "?data=";
    // rfind with position 0 can match only at the start, so this asks whether the link begins with
    // the prefix.
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    // The rest of the link is Base64 text holding the user id, the share's name and the bundle
    // identifier, joined by semicolons.
    const auto decoded = Base64Bytes::Decode(link.substr(prefix.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()),
              ConfigFile::UserId() + ";jqs_nos_5;" + GameConfig::bundleIdentifier());
    RunSeconds(0.3);
    KeepFrame("share_sheet");
    platform::ShareSheet::Choose("Cancel");   // the sheet's own button, drawn by the platform
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: NotShared, selected app: "), 1);
    // The share's record has to leave the queue first, or the upload below would take a journal
    // without it.
    Settle();
    // The share was recorded as the sheet opened, whatever its answer: an upload brings it back.
    ASSERT_TRUE(StepUntil([] {
        // Runs on each poll, so an upload that couldn't start while another was busy is tried
        // again until the count comes back as 1.
        UploadProfileWhenIdle();
        return GameData::Current()->share_clicked["jqs_nos_5"] == 1;
    }, 20.0));
    EXPECT_FALSE(platform::ShareSheet::IsShown());
    EXPECT_TRUE(Live("ShareButton"));   // the dialog stays
    ASSERT_TRUE(ClickObject("WatchButton"));
    EXPECT_TRUE(Video::IsShowing());
    // The flag is already set while the video plays, before it has been watched.
    EXPECT_TRUE(AdManager::Instance->nosReward);
}

TEST_F(AdvertsPlaythrough, ThreeVideosWithTheirCountdownsUnlockTheGtCar) {
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(0.5);
    ASSERT_EQ(CarInformations::currentCarId.value_or(""), "car_gt");
    ASSERT_TRUE(StepUntil([] { return Live("WatchCarAdsButton") != nullptr; }, 10.0));
    // Waits for the text itself, as the button can appear before its counter is filled in.
    ASSERT_TRUE(StepUntil([] { return LabelText(Live("WatchCarAdsButton")->transform()->Find("count")->gameObject()) == "0/3"; }, 3.0));
    RunSeconds(0.3);
    KeepFrame("watch_button");
    // Its picture is the theme's "restore", drawn dark at the button's left end.
    auto* picture = Live("WatchCarAdsButton")->transform()->Find("icon")->gameObject()->GetComponent<UITextureDynamic>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->File(), "restore");
    const auto button = ObjectRect("WatchCarAdsButton");
    ASSERT_TRUE(button);
    // The search covers a 40-pixel strip set in 8 pixels from the button's left, top and bottom
    // edges, which keeps the label and the border out of it.
    EXPECT_TRUE(RectHasInk(Frame(), {button->x + 8, button->y + 8, 40, button->h - 16}, ToRgb(content::theme::Colours::kTextDark), 30, 40));
    for (int video = 1; video <= 3; ++video) {
        SCOPED_TRACE(video);
        // Only the first video is started by a click; the second and third must start by
        // themselves when the countdown runs out.
        if (video == 1) {
            ASSERT_TRUE(ClickObject("WatchCarAdsButton"));
        }
        ASSERT_TRUE(StepUntil([] { return Video::IsShowing(); }, 10.0));
        RunSeconds(3.05);   // rewarded
        Settle();
        // Together with the 3.05 seconds above this makes 3.7, when the video has closed and the
        // countdown has begun.
        RunSeconds(0.65);
        if (video == 3) break;
        engine::GameObject* countdown = Live("seconds");
        ASSERT_TRUE(countdown);
        EXPECT_EQ(LabelText(countdown), "5");
        // Slightly more than a second, so the countdown has ticked exactly once, from 5 to 4.
        RunSeconds(1.05);
        EXPECT_EQ(LabelText(Live("seconds")), "4");
        if (video == 1) {
            KeepFrame("countdown");
            ExpectGolden(Frame(), "tests/playthrough/golden/ads_countdown.png");
        }
        EXPECT_GT(CameraRotate::instance->DisableRotating, 100.0f);   // the garage camera is held
    }
    ASSERT_TRUE(StepUntil([] { return !Video::IsShowing(); }, 5.0));
    RunSeconds(1.0);
    EXPECT_EQ(GameData::Current()->ad_video_watched_cars["car_gt"], 3);
    EXPECT_FALSE(Live("seconds"));   // no countdown after the last
    EXPECT_EQ(AdManager::Instance->carId, "");
    const auto gtUnlocked = [] {
        // Several objects can carry car information, so all of them are searched for the unlocked
        // "car_gt".
        for (auto* car : engine::FindObjectsOfType<CarInformations>(true))
            if (car->carID == "car_gt" && car->unlocked()) return true;
        return false;
    };
    ASSERT_TRUE(StepUntil(gtUnlocked, 5.0));
    RunSeconds(0.5);
    KeepFrame("unlocked");
    Press(engine::KeyCode::Return);   // the unlock's congratulations
    RunSeconds(2.5);
    // The button may be destroyed or just hidden; the first lookup guards the second against null.
    EXPECT_FALSE(Live("WatchCarAdsButton") && Live("WatchCarAdsButton")->activeInHierarchy());
}

TEST_F(AdvertsPlaythrough, CoinVideosPayUntilTheDaysLimitAndTheButtonStaysOff) {
    ASSERT_TRUE(AdManager::Instance);
    // Pins the limit itself, as the loop below would follow any other value without complaint.
    ASSERT_EQ(AdManager::MaxCoinAdsPerDay, 5);
    ASSERT_TRUE(Usable("FreeCoinsButton"));
    KeepFrame("garage_buttons");
    const auto button = ObjectRect("FreeCoinsButton");
    ASSERT_TRUE(button);
    // Shows that the coin colour can be found here now, which gives meaning to the later checks
    // that it is gone.
    EXPECT_TRUE(RectHasInk(Frame(), *button, ToRgb(content::theme::Colours::kCoin)));
    const int before = Coins();
    ASSERT_TRUE(ClickObject("FreeCoinsButton"));
    RunSeconds(0.5);
    // One picture serves both the ink check and the golden comparison, so the two judge the same
    // frame.
    const engine::Picture advert = Frame();
    KeepFrame("advert");
    EXPECT_FALSE(RectHasInk(advert, *button, ToRgb(content::theme::Colours::kCoin)));   // the garage is covered
    ExpectGolden(advert, "tests/playthrough/golden/advert.png");
    // Either the click finds no target, or it lands and the video goes on playing.
    ASSERT_TRUE(ClickObject("FreeCoinsButton") == false || Video::IsShowing());   // the garage takes no clicks
    RunSeconds(3.2);
    // The literal 25 pins the reward, while WatchCoinVideo follows the constant. The 0.5 and 3.2
    // seconds before it add up to the same 3.7.
    ASSERT_TRUE(StepUntil([&] { return Coins() == before + 25; }, 30.0)) << Coins();
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
    // The first video was watched above, so the loop adds four more and reaches the limit of five.
    for (int video = 2; video <= AdManager::MaxCoinAdsPerDay; ++video) {
        SCOPED_TRACE(video);
        WatchCoinVideo();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(StepUntil([] { return Button("FreeCoinsButton")->disable; }, 5.0));
    RunSeconds(0.2);
    KeepFrame("coins_off");
    EXPECT_FALSE(RectHasInk(Frame(), *button, ToRgb(content::theme::Colours::kCoin)));
    EXPECT_TRUE(RectHasInk(Frame(), *button, ToRgb(content::theme::Colours::kDisabled), 20));
    // The order matters: the records are written, then uploaded, and three seconds pass before the
    // restart, so the new session can find the day's count.
    Settle();
    GameData::ForceUpload();
    RunSeconds(3.0);
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    RunSeconds(5.0);
    ASSERT_TRUE(Button("FreeCoinsButton"));
    // The limit has to hold in a new session too, or a restart would hand out more videos.
    EXPECT_TRUE(Button("FreeCoinsButton")->disable);
    EXPECT_EQ(GameData::Current()->CoinAdsCount, AdManager::MaxCoinAdsPerDay);
}

// A video closed early over the garage: the key or click that closes it is the advert's, so
// the garage keeps its interface and its next click opens a page.
TEST_F(AdvertsPlaythrough, AVideoClosedEarlyLeavesTheGarageInterfaceUp) {
    struct Closing {
        const char* name;
        bool byReturn;
    };
    // Both ways of closing run in one session, so the second pass also shows that an unfinished
    // video leaves the button usable.
    for (const Closing& closing : {Closing{"Return", true}, Closing{"the Close button", false}}) {
        SCOPED_TRACE(closing.name);
        ASSERT_TRUE(Usable("FreeCoinsButton"));
        ASSERT_TRUE(CameraRotate::instance->inputEnabled);
        ASSERT_TRUE(ClickObject("FreeCoinsButton"));
        ASSERT_TRUE(Video::IsShowing());
        // Well short of the three seconds a reward takes, so the video closes unrewarded.
        RunSeconds(1.0);
        if (closing.byReturn) Press(engine::KeyCode::Return);
        else Click(640, 463);   // the placeholder's "Close", centred under its seconds
        ASSERT_TRUE(StepUntil([] { return !Video::IsShowing(); }, 1.0));
        // An input that leaked through to the garage gets a second to take effect before the flag
        // is read.
        RunSeconds(1.0);
        EXPECT_TRUE(CameraRotate::instance->inputEnabled);
    }
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    EXPECT_TRUE(StepUntil([] { return Shown("free"); }, 5.0)) << "the first click only brought the interface back";
}

TEST_F(AdvertsPlaythrough, TheFirstWayOutOfARaceShowsTheExitVideoThenTheGarage) {
    Video::SetPlacementCapped(AdManager::kGameExitPlacement, false);   // as the real game offers it
    DriveFreeOnTestTrack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
    // Leaving the race shows the video only if one is ready, so the click waits for that.
    ASSERT_TRUE(StepUntil([] { return Video::isRewardedVideoAvailable(); }, 5.0));
    const auto resume = ObjectRect("Resume Button");
    ASSERT_TRUE(resume);
    // The menu must show its accent colour before the video opens, or the later check that it is
    // covered would prove nothing.
    ASSERT_TRUE(RectHasInk(Frame(), *resume, ToRgb(content::theme::Colours::kAccent), 30, 2000));
    ASSERT_TRUE(ClickObject("Main Menu Button"));
    ASSERT_TRUE(Video::IsShowing());
    RunSeconds(0.5);
    KeepFrame("exit_video");
    // The scene must not change while the video plays; the garage loads only after it is closed.
    EXPECT_EQ(ActiveScene(), "TestTrack");
    EXPECT_FALSE(RectHasInk(Frame(), *resume, ToRgb(content::theme::Colours::kAccent), 30, 2000)) << "the menu is covered";
    // The preference is written when the video opens, not when it ends.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeNoAd"), 1);
    Press(engine::KeyCode::Return);   // the advert's close
    ASSERT_TRUE(StepUntil([] { return !Video::IsShowing(); }, 2.0));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }, 20.0))
        << ActiveScene();
    EXPECT_EQ(Video::shownVideos(), 1);
    // The garage runs and takes clicks again.
    RunSeconds(1.0);
    // The race was left from its pause menu, and a time scale carried over from there would slow
    // or stop the garage.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    EXPECT_TRUE(StepUntil([] { return Shown("free"); }, 5.0)) << "the garage ignores clicks after the exit video";
}

// As a player gets it in one run: a coin video in the garage, then a free drive left by Escape
// and "Main Menu". The menu button lies under the placeholder's "Close": its release must not
// close the exit video, and the Return that does close it stays the advert's.
TEST_F(AdvertsPlaythrough, AfterACoinVideoTheExitVideoStaysUntilItsClose) {
    Video::SetPlacementCapped(AdManager::kGameExitPlacement, false);
    WatchCoinVideo();
    if (HasFatalFailure()) return;
    DriveFreeOnTestTrack();
    if (HasFatalFailure()) return;
    RunSeconds(1.0);
    // Opens the menu by key, where the test above clicks the pause button.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
    ASSERT_TRUE(StepUntil([] { return Video::isRewardedVideoAvailable(); }, 5.0));
    ASSERT_TRUE(ClickObject("Main Menu Button"));
    // Gives the release of the menu click time to arrive; the video must still be up afterwards.
    RunSeconds(1.0);
    ASSERT_TRUE(Video::IsShowing()) << "the menu button's release closed the exit video";
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return !Video::IsShowing(); }, 2.0));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }, 20.0))
        << ActiveScene();
    RunSeconds(1.0);
    // If the Return that closed the video had also reached the garage, its interface would be
    // switched off here.
    EXPECT_TRUE(CameraRotate::instance->inputEnabled);
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    EXPECT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
}

TEST_F(AdvertsPlaythrough, OnTheNextStartTheSplashBoardShowsTheStandInsAdvertPicture) {
    Restart();
    // Centred across the screen, as (1280 - 256) / 2 = 512, with its lower edge at 568 + 128 =
    // 696, which leaves 24 pixels beneath it.
    const PixelRect board{512, 568, 256, 128};   // 256 x 128 at the foot of the 1280 x 720 splash
    // Kept apart from the wait's result, so a board that never appears and a board without its
    // picture fail in different places.
    bool drawn = false;
    ASSERT_TRUE(StepUntil([&] {
        engine::GameObject* go = engine::GameObject::Find("AdBoardRoot/AdBoard");
        if (!go || !go->activeInHierarchy()) return false;
        const engine::Picture splash = Frame();
        KeepShot(splash, "BRIMHALT_KEEP_ADVERT_SHOTS", "/tmp/splash_board.png");
        drawn = RectHasInk(splash, board, Rgb{242, 140, 26}, 40, 50);   // the picture's road stripe
        // Returns true whatever was found, so the picture is judged on the first frame in which
        // the board is active.
        return true;
    }, 10.0)) << ActiveScene();
    EXPECT_TRUE(drawn);
}

} // namespace
