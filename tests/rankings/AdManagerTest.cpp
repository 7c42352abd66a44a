// The advert manager over the local video stand-in: the play and exit placements, the reward
// marks and what one rewarded video pays, and a destroyed manager that hears nothing more.
#include <string>

#include "content/DialogTemplates.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "menus/MusicManager.h"
#include "menus/SoundManager.h"
#include "platform/RewardedVideo.h"
#include "profile/ProfileEngineFixture.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

namespace {

using Video = platform::RewardedVideo;

class AdManagerTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        Video::ResetForTests();
        content::RegisterDialogTemplates();
        AdManager::VideoAdCount = 0;
        manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        Video::ReadyNow();
    }
    void TearDown() override {
        Video::ResetForTests();
        ProfileEngineFixture::TearDown();
    }
    // One whole video, from show to close.
    void Watch(double seconds = 4.0) { Frames(static_cast<int>(seconds / 0.05) + 1); }
    // A failed ASSERT leaves only this helper, so the test goes on but is still marked as failed.
    void Ready() {
        Frames(25);   // the stand-in's next video
        ASSERT_TRUE(Video::isRewardedVideoAvailable());
    }
    // Raises the event alone, without loading anything, so the manager and the other objects stay.
    static void SceneLoaded() { engine::SceneManager::sceneLoaded.Raise(engine::Scene(), engine::LoadSceneMode::Single); }
    GameData& Profile() { return *GameData::Current(); }

    AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, PlayAndExitPlacementsFromAFreshInstall) {
    struct Step {
        const char* what;
        bool exit;            // the exit placement, else the play one
        bool sceneLoadFirst;
        bool shows;
    };
    // State carries over from row to row, so the order is part of the test. No play video comes
    // before the first exit video, and after that at most one comes for each loaded scene, while
    // the exit placement shows just once.
    const Step steps[] = {
        {"play before any exit video", false, false, false},
        {"first exit", true, false, true},
        {"play in the same scene", false, false, false},
        {"play after a load", false, true, true},
        {"second play in that scene", false, false, false},
        {"exit after a load: never again", true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.sceneLoadFirst) SceneLoaded();
        const int shown = Video::shownVideos();
        s.exit ? AdManager::ShowGameExitAd() : AdManager::ShowPlayGameAd();
        EXPECT_EQ(Video::shownVideos(), shown + (s.shows ? 1 : 0));
        if (s.shows) Watch();
        Ready();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeNoAd"), 1);
}

TEST_F(AdManagerTest, WithNoVideoReadyThePlacementsOnlyLog) {
    Video::ResetForTests();   // never started: nothing ready
    AdManager::ShowGameExitAd();
    // The mark lets the play placement past its first-time check, so it gets as far as finding no
    // video.
    engine::PlayerPrefs::SetInt("FirstTimeNoAd", 7);   // any value but 0 counts as set
    AdManager::ShowPlayGameAd();
    EXPECT_EQ(log.CountContaining("ShowGameExitAd : No Ad showed"), 1u);
    EXPECT_EQ(log.CountContaining("ShowPlayGameAd : No Ad showed"), 1u);
    EXPECT_EQ(Video::shownVideos(), 0);
    // These placements come uninvited, so they fail quietly; the reward placements open a dialog
    // instead.
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
}

TEST_F(AdManagerTest, ACoinVideoPaysCountsShowsItsDialogAndUploads) {
    PlayerPrefsWrapper::SetInt("Coins", 10);
    manager->Reset();
    ConfigFile::SetUserId("id:with:colons");
    AdManager::ShowCoinsRewardAd();
    // Put back before the video ends. The check below still sees the changed id, so the video
    // keeps the one it was given when shown, with its colons replaced by underscores.
    ConfigFile::SetUserId(userId);
    EXPECT_TRUE(manager->coinsReward);
    EXPECT_EQ(Video::dynamicUserId(), "id_with_colons");
    Frames(30);   // 1.5 s: not paid yet
    EXPECT_EQ(Profile().CoinAdsCount, 0);
    Watch();
    EXPECT_EQ(Profile().Coins, 10 + AdManager::CoinsPerVideoAd);
    EXPECT_EQ(Profile().CoinAdsCount, 1);
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_EQ(GuiManager::lastMsg->name(), "Messages/YouGotCoinsFromVideoAd");
    EXPECT_FALSE(manager->coinsReward);
    EXPECT_TRUE(server.WaitForCount(ServerPath("PostGameData"), 1));   // the upload started
    EXPECT_EQ(log.CountContaining("id_with_colons"), 0u);
}

// A mark says which reward is owed. It must survive an early close and a failed show, and is
// cleared by payment or, for the requested reward only, when no video is available.
TEST_F(AdManagerTest, RewardMarksAcrossRequestsEarlyClosesAndFailures) {
    manager->fuelReward = true;   // set earlier and never paid
    Video::SetFaults({.noFill = true});
    Video::ResetForTests();
    AdManager::ShowNosRewardAd();   // none ready: only the NOS mark goes, the dialog opens
    EXPECT_FALSE(manager->nosReward);
    EXPECT_TRUE(manager->fuelReward);
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_EQ(GuiManager::lastMsg->name(), "Messages/NoAdAvailable");
    Video::ReadyNow();
    AdManager::ShowCoinsRewardAd();
    Frames(20);
    Video::Close();   // closed after 1 s: nothing paid, marks kept
    Frames(2);
    EXPECT_TRUE(manager->coinsReward);
    EXPECT_TRUE(manager->fuelReward);
    EXPECT_EQ(Profile().CoinAdsCount, 0);
    Ready();
    Video::SetFaults({.showFails = true});
    AdManager::ShowRewardedAd();
    EXPECT_EQ(log.CountContaining("RewardedVideoAdShowFailedEvent : "), 1u);
    EXPECT_TRUE(manager->coinsReward);
    Video::SetFaults({});
    Profile().Fuel = 5.0f;
    const float fuel = Profile().Fuel;
    // Shows a video without asking for a reward, so what it pays comes only from the marks still
    // standing: one unit of fuel and the coins, both from a single video.
    AdManager::ShowRewardedAd();
    Watch();
    EXPECT_EQ(Profile().CoinAdsCount, 1);   // the fuel and coin marks are both paid
    EXPECT_NEAR(Profile().Fuel, fuel + 1.0f, 0.01f);
    EXPECT_FALSE(manager->fuelReward || manager->coinsReward || manager->nosReward);
}

TEST_F(AdManagerTest, ACarSeriesPaysOnlyTheCarStepAndEndsAtTheLimit) {
    auto* checkerObject = engine::GameObject::Create("NetworkChecker");
    checkerObject->SetActive(false);   // its configuration only, no fetching
    auto* checker = checkerObject->AddComponent<NetworkChecker>();
    NetworkChecker::instance = checker;
    checker->productConfigurations.push_back({"car_gt", 3, 0});
    // Two of the three videos are already watched, so this one reaches the limit.
    Profile().ad_video_watched_cars["car_gt"] = 2;
    PlayerPrefsWrapper::SetInt("Coins", 10);
    // Set on purpose to show that a series clears the mark without paying for it.
    manager->coinsReward = true;
    AdManager::ShowAdPlaylist("car_gt");
    Watch();
    EXPECT_EQ(Profile().ad_video_watched_cars["car_gt"], 3);
    EXPECT_NE(Profile().Coins, 10 + AdManager::CoinsPerVideoAd);   // the coin mark pays nothing in a series
    EXPECT_EQ(Profile().CoinAdsCount, 0);
    EXPECT_FALSE(manager->coinsReward);
    EXPECT_EQ(manager->carId, "");   // reached: no countdown
    EXPECT_FALSE(engine::GameObject::Find("AdsPlaylist (UI)"));
}

TEST_F(AdManagerTest, InitTwiceGrantsOnceAndADestroyedManagerHearsNothing) {
    PlayerPrefsWrapper::SetInt("Coins", 10);
    // If the second call listened to the video events again, the one video would pay twice and the
    // coins would be too many.
    manager->Init();
    AdManager::ShowCoinsRewardAd();
    Watch();
    EXPECT_EQ(Profile().Coins, 10 + AdManager::CoinsPerVideoAd);
    Ready();
    AdManager::ShowCoinsRewardAd();
    // Destroyed while its video is still open, so the payment arrives with no manager left.
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(AdManager::Instance);
    Watch();   // the video still pays its event: no one hears it
    EXPECT_EQ(Profile().Coins, 10 + AdManager::CoinsPerVideoAd);
    // The one line comes from the first video; a manager still listening would have logged a
    // second.
    EXPECT_EQ(log.CountContaining("onVideoAdCompleted"), 1u);
    auto* second = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    EXPECT_EQ(AdManager::Instance.get(), second);
    // A duplicate is destroyed within a frame while the first keeps its place. The Ref turns false
    // when that happens, where a plain pointer would be left dangling.
    engine::Ref<AdManager> third = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    Frames(1);
    EXPECT_EQ(AdManager::Instance.get(), second);
    EXPECT_FALSE(third);
}

// Music and effects have separate managers, so both are checked: muted as soon as the video is
// shown, and audible again once it has closed.
TEST_F(AdManagerTest, TheGamesSoundAndMusicAreMutedWhileAVideoIsOpen) {
    auto* music = engine::GameObject::Create("Music")->AddComponent<MusicManager>();
    auto* soundObject = engine::GameObject::Create("SoundManager");
    soundObject->AddComponent<engine::AudioSource>();
    auto* sound = soundObject->AddComponent<SoundManager>();
    Frames(1);
    ASSERT_TRUE(music->audio);
    ASSERT_TRUE(sound->audio());
    AdManager::ShowNosRewardAd();
    EXPECT_TRUE(music->audio->mute);
    EXPECT_TRUE(sound->audio()->mute);
    Watch();
    EXPECT_FALSE(music->audio->mute);
    EXPECT_FALSE(sound->audio()->mute);
}

} // namespace
