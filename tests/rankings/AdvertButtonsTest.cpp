// The advert buttons: a video button's look follows whether a video can be watched (and the
// day's coin limit), the exit-video button acts on press only, the plugin switch logs each.
#include <string>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/UIBoxCollider.h"
#include "platform/RewardedVideo.h"
#include "profile/ProfileEngineFixture.h"
#include "rankings/AdManager.h"
#include "rankings/LoadAd.h"

namespace {

using Video = platform::RewardedVideo;

class AdvertButtonsTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        // The video state and the two AdManager values are static and outlive a test, so they are
        // put to known values before the manager is created.
        Video::ResetForTests();
        AdManager::VideoAdCount = 0;
        AdManager::MaxCoinAdsPerDay = 5;
        engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    }
    void TearDown() override {
        Video::ResetForTests();
        // The usability test changes this static limit from case to case, so the value is put back
        // for whatever test runs next.
        AdManager::MaxCoinAdsPerDay = 5;
        ProfileEngineFixture::TearDown();
    }
    LoadAd* Button(LoadAd::AdRewardType type, bool complete = true) {
        auto* go = engine::GameObject::Create("VideoButton");
        // The object is inactive while its fields are filled and activated last, so the component
        // starts with its reward type, icons and collider in place. With complete false the last
        // three stay unset, which is the state the missing-parts message is about.
        go->SetActive(false);
        auto* ad = go->AddComponent<LoadAd>();
        ad->rewardType = type;
        if (complete) {
            ad->enableIcon = engine::GameObject::Create("on");
            ad->disableIcon = engine::GameObject::Create("off");
            ad->collider = go->AddComponent<engine::UIBoxCollider>();
        }
        go->SetActive(true);
        return ad;
    }
};

TEST_F(AdvertButtonsTest, AVideoButtonIsUsableOnlyWithAVideoAndUnderTheCoinLimit) {
    struct Case {
        const char* what;
        LoadAd::AdRewardType type;
        bool videoReady;
        int coinVideos;
        int limit;
        bool usable;
    };
    // The limit binds coin videos alone: a count of 4 under a limit of 5 is usable, 5 is not, and
    // with a limit of -1 even a count of 0 is too many. Fuel stays usable at 9 against 5. Without
    // a video no reward type is usable.
    const Case cases[] = {
        {"coins, a video, under the limit", LoadAd::AdRewardType::Coins, true, 4, 5, true},
        {"coins at the limit", LoadAd::AdRewardType::Coins, true, 5, 5, false},
        {"coins with a negative limit", LoadAd::AdRewardType::Coins, true, 0, -1, false},
        {"coins, no video", LoadAd::AdRewardType::Coins, false, 0, 5, false},
        {"fuel whatever the count", LoadAd::AdRewardType::Fuel, true, 9, 5, true},
        {"nos, no video", LoadAd::AdRewardType::Nos, false, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The readiness left by the case before is cleared, so that videoReady false really means
        // that there is no video.
        Video::ResetForTests();
        if (c.videoReady) Video::ReadyNow();
        GameData::Current()->CoinAdsCount = c.coinVideos;
        AdManager::MaxCoinAdsPerDay = c.limit;
        LoadAd* ad = Button(c.type);
        Frames(39);   // 1.95 s: the template's look still
        EXPECT_FALSE(ad->enable || ad->disable);
        // Two more frames make 2.05 s, so the look must be decided between 1.95 s and here. From
        // then on exactly one of the two flags is set, and the icons and the collider agree with
        // it.
        Frames(2);
        EXPECT_EQ(ad->enable, c.usable);
        EXPECT_EQ(ad->disable, !c.usable);
        EXPECT_EQ(ad->enableIcon->activeSelf(), c.usable);
        EXPECT_EQ(ad->disableIcon->activeSelf(), !c.usable);
        EXPECT_EQ(ad->collider->enabled(), c.usable);
        engine::DestroyImmediate(ad->gameObject());
    }
}

TEST_F(AdvertButtonsTest, TapsAndMissingParts) {
    Video::ReadyNow();
    LoadAd* fuel = Button(LoadAd::AdRewardType::Fuel);
    fuel->OnClick();   // a fuel tap does nothing
    EXPECT_EQ(Video::shownVideos(), 0);
    // A count of 5 meets the limit of 5 from SetUp. No frame runs between the taps below, so the
    // button's look cannot have been refreshed: the tap has to read the count itself, and the same
    // button works once the count is 0 again.
    GameData::Current()->CoinAdsCount = 5;
    LoadAd* coins = Button(LoadAd::AdRewardType::Coins);
    coins->OnClick();   // above the limit: nothing
    EXPECT_EQ(Video::shownVideos(), 0);
    GameData::Current()->CoinAdsCount = 0;
    // A car id is planted first, so that finding it empty afterwards proves the coin tap cleared
    // it.
    AdManager::Instance->carId = "car_gt";
    coins->OnClick();
    EXPECT_EQ(Video::shownVideos(), 1);
    EXPECT_EQ(AdManager::Instance->carId, "");   // a coin video stands outside a car series
    EXPECT_TRUE(AdManager::Instance->coinsReward);
    Button(LoadAd::AdRewardType::Nos, false);
    // This is the first frame for all three buttons, so a count of one means that the incomplete
    // button logged the message and the two complete ones did not.
    Frames(1);
    EXPECT_EQ(log.CountContaining("LoadAd : check all parameters must be not null...."), 1u);
}

TEST_F(AdvertButtonsTest, TheExitVideoButtonActsOnPressAndThePluginSwitchLogsEach) {
    Video::ReadyNow();
    auto* exit = engine::GameObject::Create("Main Menu Button")->AddComponent<LoadFullScreenAd>();
    exit->OnPress(false);
    EXPECT_EQ(Video::shownVideos(), 0);
    // The capped press has to come before the successful one, which uses up the first exit:
    // FirstTimeNoAd must still read 0 after the cap and becomes 1 once the video has been shown.
    Video::SetPlacementCapped(AdManager::kGameExitPlacement, true);
    exit->OnPress(true);   // capped: nothing, the first exit is still to come
    EXPECT_EQ(Video::shownVideos(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeNoAd"), 0);
    Video::SetPlacementCapped(AdManager::kGameExitPlacement, false);
    exit->OnPress(true);   // the first exit of a fresh install
    EXPECT_EQ(Video::shownVideos(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeNoAd"), 1);

    auto* plugins = engine::GameObject::Create("AdvertisingPlugins")->AddComponent<AdvertisingPlugins>();
    auto* first = engine::GameObject::Create("First");
    auto* second = engine::GameObject::Create("Second");
    // First begins inactive, so finding it active shows that the start switched it on. Second is
    // used for the opposite direction, through Activate(false). The list can be filled after
    // AddComponent because the start only runs in the next frame.
    first->SetActive(false);
    plugins->adsPlugins = {first, second};
    Frames(1);   // its start switches them on
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(log.CountContaining("Activate First, True"), 1u);
    plugins->Activate(false);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(log.CountContaining("Activate Second, False"), 1u);
}

} // namespace
