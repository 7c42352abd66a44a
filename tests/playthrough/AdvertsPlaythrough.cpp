// A player watches rewarded videos on the local advert stand-in: free coins from the garage's
// video button until the day's limit, the free-NOS dialog.
#include <string>

#include "GarageStartFixture.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "platform/RewardedVideo.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "rankings/LoadAd.h"
#include "ui/GuiManager.h"

namespace {

using Video = platform::RewardedVideo;

class AdvertsPlaythrough : public GarageStartFixture {
protected:
    static LoadAd* Button(const std::string& name) {
        engine::GameObject* go = Live(name);
        return go ? go->GetComponent<LoadAd>() : nullptr;
    }
    bool Usable(const std::string& name) {
        return StepUntil([&] { return Button(name) && Button(name)->enable; }, 10.0);
    }
    static int Coins() { return std::stoi(LabelText("CoinsCount")); }
    void KeepFrame(const char* name) { KeepShot(Frame(), "BRIMHALT_KEEP_ADVERT_SHOTS", std::string("/tmp/") + name + ".png"); }
    // One coin video watched whole from the button, its dialog closed by Return.
    void WatchCoinVideo() {
        ASSERT_TRUE(Usable("FreeCoinsButton"));
        const int before = Coins();
        ASSERT_TRUE(ClickObject("FreeCoinsButton"));
        ASSERT_TRUE(Video::IsShowing());
        RunSeconds(3.7);
        ASSERT_FALSE(Video::IsShowing());
        ASSERT_TRUE(StepUntil([&] { return Coins() == before + AdManager::CoinsPerVideoAd; }, 5.0)) << Coins();
        ASSERT_TRUE(GuiManager::lastMsg);
        EXPECT_NE(GuiManager::lastMsg->name().find("YouGotCoinsFromVideoAd"), std::string::npos);
        Press(engine::KeyCode::Return);
        ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
    }
};

TEST_F(AdvertsPlaythrough, CoinVideosPayUntilTheDaysLimitAndTheButtonStaysOff) {
    ASSERT_TRUE(AdManager::Instance);
    ASSERT_EQ(AdManager::MaxCoinAdsPerDay, 5);
    ASSERT_TRUE(Usable("FreeCoinsButton"));
    KeepFrame("garage_buttons");
    const auto button = ObjectRect("FreeCoinsButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(RectHasInk(Frame(), *button, ToRgb(content::theme::Colours::kCoin)));
    const int before = Coins();
    ASSERT_TRUE(ClickObject("FreeCoinsButton"));
    RunSeconds(0.5);
    const engine::Picture advert = Frame();
    KeepFrame("advert");
    EXPECT_FALSE(RectHasInk(advert, *button, ToRgb(content::theme::Colours::kCoin)));   // the garage is covered
    ExpectGolden(advert, "tests/playthrough/golden/advert.png");
    ASSERT_TRUE(ClickObject("FreeCoinsButton") == false || Video::IsShowing());   // the garage takes no clicks
    RunSeconds(3.2);
    ASSERT_TRUE(StepUntil([&] { return Coins() == before + 25; }, 30.0)) << Coins();
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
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
    GameData::ForceUpload();
    RunSeconds(3.0);
    Restart();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 30.0)) << ActiveScene();
    RunSeconds(5.0);
    ASSERT_TRUE(Button("FreeCoinsButton"));
    EXPECT_TRUE(Button("FreeCoinsButton")->disable);
    EXPECT_EQ(GameData::Current()->CoinAdsCount, AdManager::MaxCoinAdsPerDay);
}

TEST_F(AdvertsPlaythrough, TheFreeNosDialogOffersAVideoAndSharesItsLinkThroughTheSheet) {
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
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    const auto decoded = Base64Bytes::Decode(link.substr(prefix.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()),
              ConfigFile::UserId() + ";jqs_nos_5;" + GameConfig::bundleIdentifier());
    RunSeconds(0.3);
    KeepFrame("share_sheet");
    platform::ShareSheet::Choose("Cancel");   // the sheet's own button, drawn by the platform
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: NotShared, selected app: "), 1);
    GameData::ForceUpload();   // the share was recorded as the sheet opened, whatever its answer
    ASSERT_TRUE(StepUntil([] { return GameData::Current()->share_clicked["jqs_nos_5"] == 1; }, 10.0));
    EXPECT_FALSE(platform::ShareSheet::IsShown());
    EXPECT_TRUE(Live("ShareButton"));   // the dialog stays
    ASSERT_TRUE(ClickObject("WatchButton"));
    EXPECT_TRUE(Video::IsShowing());
    EXPECT_TRUE(AdManager::Instance->nosReward);
}

} // namespace
