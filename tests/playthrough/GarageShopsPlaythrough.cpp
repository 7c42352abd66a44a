// A returning player in the garage's shops: the NOS packs priced, a smoke colour chosen and seen
// on the preview tyres, an effect chosen, the photo mode; fuel spent by two time trials, shown on
// the display, refilled through its popup; and the next race's smoke in the chosen colours.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GarageStartFixture.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/Color.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/DirectorGarage.h"
#include "garage/ToggleUnlockButton.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/RoomExt.h"
#include "platform/RewardedVideo.h"
#include "platform/RoomClient.h"
#include "content/ui/Theme.h"
#include "engine/render/RenderSystem.h"
#include "profile/BuySmoke.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "world/CarSmoke.h"

namespace {

using engine::KeyCode;

class GarageShopsPlaythrough : public GarageStartFixture {
protected:
    static void Keep(const engine::Picture& p, const std::string& name) { KeepShot(p, "SHOP_SHOTS", "/tmp/shops-" + name + ".png"); }
    static std::string Text(const std::string& parent, const std::string& child) {
        engine::GameObject* go = Live(parent);
        engine::Transform* t = go ? go->transform()->Find(child) : nullptr;
        return t ? LabelText(t->gameObject()) : "<none>";
    }
    static bool InGarage() { return ActiveScene() == "MainmenuGarage" && Shown("SinglePlayerButton"); }
    // Closes the shop screen open over the garage and waits for the interface.
    void CloseShop() {
        ASSERT_TRUE(ClickObject("CloseButton"));
        ASSERT_TRUE(StepUntil([] { return InGarage(); }, 5.0));
        RunSeconds(0.6);
    }
    void OpenShop(const std::string& button, const std::string& screen) {
        ASSERT_TRUE(ClickObject(button)) << button;
        ASSERT_TRUE(StepUntil([&] { return Shown(screen); }, 5.0)) << screen;
        RunSeconds(0.5);
    }
    // A time trial on the test track, left at once through the pause menu.
    void TimeTrialAndBack() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("time"); }, 5.0));
        RunSeconds(0.5);
        ChooseItem("time", [] { return Shown("TestTrack"); });
        RunSeconds(0.6);
        ChooseItem("TestTrack", [] { return !Shown("TestTrack") || ActiveScene() == "TestTrack"; });
        ASSERT_TRUE(CoarseUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
        raceSmoke = CarSmoke::LoadColors();
        ASSERT_TRUE(ClickObject("Pause Button"));
        ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
        ASSERT_TRUE(ClickObject("Main Menu Button"));
        ASSERT_TRUE(StepUntil([] { return InGarage(); }, 20.0)) << ActiveScene();
        RunSeconds(1.0);
    }
    static int Units() { return GameData::Current() ? static_cast<int>(GameData::Current()->Fuel) : -1; }
    // The car ids of the free-cars screen's shown cells, in order.
    static std::vector<std::string> ListedVideoCars() {
        std::vector<std::string> ids;
        for (int i = 0; i < 4; ++i)
            if (Shown("VideoCar" + std::to_string(i)))
                if (auto* cell = Live("VideoCar" + std::to_string(i))->GetComponent<CarButton>()) ids.push_back(cell->CarId);
        return ids;
    }
    // jqs_jetfire is earned by sharing instead.
    static inline const std::vector<std::string> kConfiguredVideoCars = {"car_gt", "jqs_speedback", "jqs_reaper"};
    std::optional<std::vector<engine::Color>> raceSmoke;
};

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(GarageShopsPlaythrough, TheNosSmokeAndEffectShopsShowTheirPricesAndKeepTheChoices) {
    // The NOS shop: the stand-in's coin prices under the packs.
    OpenShop("NosShopButton", "BuyNos");
    EXPECT_EQ(Text("StarterPack", "Price"), "40");
    EXPECT_EQ(Text("ProPack", "Price"), "100");
    EXPECT_EQ(Text("JumboPack", "Price"), "180");
    EXPECT_EQ(Text("MegaPack", "Price"), "500");
    CloseShop();

    // The smoke shop: a colour set turns the preview tyres its colours on the frame.
    OpenShop("SmokeShopButton", "BuySmoke");
    ASSERT_TRUE(ClickObject("SmokeTricolour"));
    RunSeconds(0.5);
    const engine::Picture smoke = Frame();
    Keep(smoke, "smoke");
    ExpectGolden(smoke, "tests/playthrough/golden/buy_smoke.png");
    const std::vector<engine::Color> chosen = BuySmoke::StoredColors();
    ASSERT_EQ(chosen.size(), 5u);
    EXPECT_EQ(chosen[0], engine::Color(0.9f, 0.1f, 0.1f, 1.0f));
    for (const char* name : {"smoke_tyre1", "smoke_tyre2"}) EXPECT_TRUE(Shown(name)) << name;
    // The rings of the left tyre, from its rim to its middle: rubber, red, green, blue.
    const int cx = 640 - 90, cy = 360 - 70;
    EXPECT_TRUE(Near(At(smoke, cx + 38, cy), ToRgb({0.9f, 0.1f, 0.1f, 1}), 30)) << "red ring";
    EXPECT_TRUE(Near(At(smoke, cx + 24, cy), ToRgb({0.1f, 0.75f, 0.2f, 1}), 30)) << "green ring";
    EXPECT_TRUE(Near(At(smoke, cx + 8, cy), ToRgb({0.15f, 0.3f, 0.95f, 1}), 30)) << "blue middle";
    CloseShop();

    // The effect shop: a choice is stored by its name.
    OpenShop("EffectShopButton", "BuyEffect");
    EXPECT_NE(Text("BuyEffect", "Panel/EffectCount"), "<none>");
    ASSERT_TRUE(ClickObject("GlassEffect"));
    RunSeconds(0.3);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("EffectPrefab", ""), "Glass");
    Press(KeyCode::A);
    RunSeconds(0.3);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("EffectPrefab", ""), "TNT") << "A steps to the left neighbour";
    CloseShop();
}

TEST_F(GarageShopsPlaythrough, TheFreeCarsScreenListsTheVideoCarsAndATapShowsOne) {
    ASSERT_TRUE(ClickObject("VideoCarsPress"));
    ASSERT_TRUE(StepUntil([] { return Shown("VideoCars"); }, 5.0));
    RunSeconds(0.5);
    Keep(Frame(), "videocars");
    auto* first = Live("VideoCar0") ? Live("VideoCar0")->GetComponent<CarButton>() : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ListedVideoCars(), kConfiguredVideoCars) << "the stand-in's configured cars";
    ASSERT_TRUE(ClickObject("VideoCar0"));
    ASSERT_TRUE(StepUntil([] { return !Live("VideoCars"); }, 1.0)) << "the screen closes a tenth of a second later";
    ASSERT_TRUE(StepUntil([] { return InGarage(); }, 3.0));
    engine::GameObject* carousel = engine::GameObject::Find("_Inst_GarageScene/carView/camera");
    auto* grid = carousel ? carousel->GetComponent<UIGridSelected>() : nullptr;
    ASSERT_TRUE(grid && grid->Selected());
    EXPECT_EQ(grid->Selected()->GetComponent<CarInformations>()->carID, "car_gt");
}

TEST_F(GarageShopsPlaythrough, ThePhotoModeHidesTheInterfaceZoomsAndBringsItBack) {
    const engine::Picture garage = Frame();
    ASSERT_TRUE(ClickObject("PhotoModeButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("DirectorGarage"); }, 5.0));
    RunSeconds(1.0);
    ASSERT_TRUE(DirectorGarage::instance);
    EXPECT_FALSE(Shown("SinglePlayerButton"));
    const engine::Picture photo = Frame();
    Keep(photo, "photo");
    ExpectGolden(photo, "tests/playthrough/golden/garage_photo_mode.png", 24, 0.03);
    EXPECT_GT(CountChanged(garage, photo, 4, 30), 500) << "the interface went";
    // A tap on the car toggles nothing while the photo mode is open.
    Click(640, 300);
    RunSeconds(0.5);
    EXPECT_TRUE(Shown("DirectorGarage"));
    EXPECT_FALSE(Shown("SinglePlayerButton"));
    const float z = CameraRotate::instance->cameraObject->transform()->localPosition().z;
    ASSERT_TRUE(ClickObject("ZoomInButton"));
    ASSERT_TRUE(ClickObject("ZoomInButton"));
    RunSeconds(0.5);
    EXPECT_GT(CountChanged(photo, Frame(), 4, 30), 300) << "the car came closer";
    EXPECT_GT(CameraRotate::instance->cameraObject->transform()->localPosition().z, z);
    ASSERT_TRUE(ClickObject("PhotoModeBack"));
    ASSERT_TRUE(StepUntil([] { return InGarage(); }, 5.0));
    EXPECT_FALSE(DirectorGarage::instance);
    EXPECT_FLOAT_EQ(CameraRotate::instance->cameraObject->transform()->localPosition().z, z);
}

TEST_F(GarageShopsPlaythrough, TwoTrialsSpendFuelTheDisplayShowsItAndTheRefillFillsTheTank) {
    EXPECT_EQ(LabelText("FuelCount"), "10/10");
    // The smoke colours chosen in the garage are the next race's.
    OpenShop("SmokeShopButton", "BuySmoke");
    ASSERT_TRUE(ClickObject("SmokeFire"));
    RunSeconds(0.3);
    const std::vector<engine::Color> chosen = BuySmoke::StoredColors();
    CloseShop();

    TimeTrialAndBack();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(raceSmoke);
    EXPECT_EQ(*raceSmoke, chosen);
    TimeTrialAndBack();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Units(), 8);
    ASSERT_TRUE(StepUntil([] { return LabelText("FuelCount") == "8/10"; }, 3.0)) << LabelText("FuelCount");
    RunSeconds(1.5);
    // The stand-in runs no inbox server here: the display marks the game offline.
    EXPECT_TRUE(Shown("Offline"));
    EXPECT_EQ(LabelText("TimeLeftForNextSlot"), "");

    ASSERT_TRUE(ClickObject("Fuel"));
    ASSERT_TRUE(StepUntil([] { return Shown("Messages/FuelRefill"); }, 3.0));
    RunSeconds(1.2);
    const engine::Picture popup = Frame();
    Keep(popup, "refill");
    EXPECT_EQ(LabelText("priceLabel"), "5");
    EXPECT_EQ(LabelText("timeLeftForNextSlot"), "--") << "no countdown offline";
    ASSERT_TRUE(ClickObject("button 0"));
    ASSERT_TRUE(StepUntil([] { return LabelText("FuelCount") == "10/10"; }, 30.0)) << LabelText("FuelCount");
    EXPECT_EQ(Units(), 10);
    // The purchase's result dialog closed, a full tank takes no refill.
    if (GuiManager::lastMsg) {
        if (auto* message = GuiManager::lastMsg->GetComponent<Message>(); message && !message->Buttons.empty())
            ClickOn(message->Buttons.at(0)->gameObject());
    }
    ASSERT_TRUE(StepUntil([] { return !GuiManager::lastMsg; }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("Fuel"));
    ASSERT_TRUE(StepUntil([] { return Shown("Messages/FuelFull"); }, 3.0)) << "a full tank needs no refill";
}

// Three car videos watched from the lock panel unlock the car, and the free-cars screen no
// longer lists it.
TEST_F(GarageShopsPlaythrough, ACarUnlockedByVideosLeavesTheFreeCarsScreen) {
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(0.5);
    ASSERT_EQ(CarInformations::currentCarId.value_or(""), "car_gt");
    ASSERT_TRUE(StepUntil([] { return Shown("WatchCarAdsButton"); }, 10.0));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("WatchCarAdsButton"));
    // The videos follow one another, each after its countdown.
    ASSERT_TRUE(StepUntil([] { return GameData::Current()->ad_video_watched_cars["car_gt"] == 3; }, 60.0));
    ASSERT_TRUE(StepUntil([] { return !platform::RewardedVideo::IsShowing(); }, 5.0));
    RunSeconds(1.0);
    Press(KeyCode::Return);   // the unlock's congratulations
    ASSERT_TRUE(StepUntil([] { return InGarage(); }, 10.0));
    RunSeconds(1.0);
    ASSERT_TRUE(ClickObject("VideoCarsPress"));
    ASSERT_TRUE(StepUntil([] { return Shown("VideoCars"); }, 5.0));
    RunSeconds(0.5);
    Keep(Frame(), "videocars-after");
    EXPECT_EQ(ListedVideoCars(), (std::vector<std::string>{"jqs_speedback", "jqs_reaper"}));
}

// A player without the soccer arena: its entry shows the padlock, a tap opens the arena's page
// and waits; once the arena is the player's the match loads.
class ArenaPlaythrough : public GarageShopsPlaythrough {
protected:
    void BeforeStart() override { ToggleUnlockButton::SoccerArena = false; }
    void TearDown() override {
        ToggleUnlockButton::SoccerArena = true;
        GarageShopsPlaythrough::TearDown();
    }
    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static std::string RoomTrack() { return PropertyOr<std::string>(Client().RoomProperties(), "gameTrack", ""); }
};

TEST_F(ArenaPlaythrough, TheSoccerEntryWaitsForTheArenaAndLoadsTheMatchOnceItIsThePlayers) {
    ASSERT_TRUE(StepUntil([] { return Shown("ArenaLocked"); }, 5.0));
    const engine::Picture locked = Frame();
    Keep(locked, "arena-locked");
    const auto tile = ObjectRect("SoccerPlayButton");
    ASSERT_TRUE(tile);
    const PixelRect corner{tile->x + tile->w - 40, tile->y, 40, 40};
    EXPECT_TRUE(RectHasInk(locked, corner, ToRgb(content::theme::Colours::kCoin), 40, 20)) << "the padlock is drawn";
    ASSERT_TRUE(ClickObject("SoccerPlayButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ArenaPageInfo"); }, 5.0));
    RunSeconds(2.0);
    const engine::Picture page = Frame();
    Keep(page, "arena-page");
    const std::pair<const char*, Rgb> texts[] = {{"ArenaPageTitle", kTextInk},
                                                 {"ArenaPageInfo", ToRgb(content::theme::Colours::kTextDim)}};
    for (const auto& [name, ink] : texts) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(RectHasInk(page, *r, ink)) << name << " is not drawn";
    }
    EXPECT_FALSE(Client().InRoom()) << "no match without the arena";
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
    ASSERT_TRUE(ClickObject("ArenaPageClose"));
    ASSERT_TRUE(StepUntil([] { return !Live("SoccerArenaInfoPage(Clone)"); }, 2.0)) << "Close takes the page away";

    // The store's completion step once the arena is the player's.
    ToggleUnlockButton::SoccerArena = true;
    Live("SoccerPlayButton")->SendMessage("OnBuyArenaSucceed");
    RunSeconds(0.2);
    EXPECT_FALSE(Shown("ArenaLocked"));
    engine::RenderSystem::SetEnabled(false);   // nothing below reads a picture
    EXPECT_TRUE(StepUntil([] { return Client().InRoom() && !RoomTrack().empty() && ActiveScene() == RoomTrack(); }, 60.0))
        << ActiveScene();
    engine::RenderSystem::SetEnabled(true);
}

} // namespace
