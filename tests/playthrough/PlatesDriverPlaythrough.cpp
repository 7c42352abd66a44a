// The player's number plate in the garage: a click on the car's plate opens the plate screen,
// typing changes the car's plates, a region changes the plate model and the garage's flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "garage/CarInformations.h"
#include "garage/GarageFlag.h"
#include "support/PlateKit.h"
#include "garage/FlagAnimation.h"
#include "multiplayer/NetworkRigidbody.h"
#include "core/PlayerPrefsWrapper.h"
#include "content/DriverStand.h"
#include "garage/DriverCustomizer.h"

namespace {

// Drives the garage through clicks and typed keys, then checks the result three ways: on the live
// car or driver objects, in stored preferences, and in pixels of captured frames. The helpers find
// the front plate, turn world positions into frame coordinates and walk the plate screen, and each
// test starts from a fresh fixture. The plate tests open the plate screen by clicking the car's
// own plate and leave it through the confirm button. One of them goes on into a race to see the
// same plate there, while the helmet test works on the driver's stand and uses before-and-after
// frames.
class PlatesDriverPlaythrough : public GarageStartFixture {
protected:
    static engine::GameObject* GarageCar() { return CarInformations::garageCar.get(); }

    // The plate model hangs as the first child of its anchor, so a missing anchor and an anchor
    // with no plate both give null. Fetch it again after a region change instead of keeping the
    // pointer, since the model under the anchor changes.
    static engine::GameObject* FrontPlate() {
        engine::GameObject* anchor = Live("NumplateFW");
        if (!anchor || anchor->transform()->childCount() == 0) return nullptr;
        return anchor->transform()->GetChild(0)->gameObject();
    }

    // The colours of the garage flags where they are on screen.
    static std::vector<Rgb> FlagPixels(const engine::Picture& frame) {
        std::vector<Rgb> out;
        engine::Camera* camera = nullptr;
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->gameObject()->name() == "MainCamera") camera = c;
        // With no main camera the list stays empty, which the region test reports as no flag on
        // screen.
        if (!camera) return out;
        for (GarageFlag* flag : engine::FindObjectsOfType<GarageFlag>()) {
            const engine::Vector3 p = camera->WorldToScreenPoint(flag->transform()->position());
            // Screen points count up from the bottom while frame rows count down from the top, so
            // the row is mirrored: a screen y of 0 becomes row kHeight - 1.
            const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
            // A point behind the camera can still project to x and y inside the frame, so depth is
            // tested as well. Skipped flags shorten the list, so two results can be compared by
            // index only when their sizes match.
            if (p.z <= 0 || x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            out.push_back(At(frame, x, y));
        }
        return out;
    }

    // The screen box around a point of the world as the garage camera shows it.
    static PixelRect AroundOnScreen(engine::Vector3 at, int half) {
        for (engine::Camera* c : engine::Camera::allCameras()) {
            if (c->gameObject()->name() != "MainCamera") continue;
            const engine::Vector3 p = c->WorldToScreenPoint(at);
            // A point behind the camera gives an empty rectangle; its zero width is what the
            // helmet test checks before trusting the box.
            if (p.z <= 0) return {};
            // The box is centred on the point: a half of 18 gives 36 by 36 pixels. It may reach
            // past the frame's edge, which Changed allows for by clipping.
            return {static_cast<int>(p.x) - half, kHeight - 1 - static_cast<int>(p.y) - half, 2 * half, 2 * half};
        }
        return {};
    }
    static int Changed(const engine::Picture& a, const engine::Picture& b, PixelRect r) {
        int n = 0;
        // The rectangle is clipped to the frame on all four sides, so a box partly off screen
        // counts just its visible part and an empty one counts 0.
        for (int y = std::max(0, r.y); y < std::min(kHeight, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(kWidth, r.x + r.w); ++x) {
                const Rgb p = At(a, x, y), q = At(b, x, y);
                // The three channel differences are added before the test, so 20 in each channel
                // (60) is still the same colour and 61 in total counts as changed.
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return n;
    }

    // The region carousel shows the chosen region between its neighbours: its arrow brings a
    // region in, a click chooses it.
    void ChooseRegion(const std::string& name) {
        // At most eight presses of the arrow, so a region that never becomes clickable ends in a
        // failed check below and not in an endless loop.
        for (int step = 0; step < 8; ++step) {
            engine::GameObject* item = Live(name);
            ASSERT_TRUE(item) << "no region " << name;
            auto* collider = item->GetComponent<engine::UIBoxCollider>();
            // A region may exist in the carousel without being open to clicks; its enabled
            // collider is the sign that it can be chosen.
            if (collider && collider->enabled()) break;
            ASSERT_TRUE(ClickObject("RegionNext"));
            RunSeconds(0.6);
        }
        ASSERT_TRUE(ClickObject(name));
        RunSeconds(0.6);
        // The preference holds the bare region name, while the plate model on the car adds "_Wide"
        // to it.
        EXPECT_EQ(PlayerPrefsWrapper::GetString("car_areaplate"), name);
    }

    void OpenPlateScreen() {
        engine::GameObject* plate = FrontPlate();
        ASSERT_TRUE(plate) << "the garage car wears no front plate";
        ClickOn(plate);
        ASSERT_TRUE(StepUntil([] { return Shown("UI Root (2D)(Number plates)"); }, 5.0));
        RunSeconds(0.5);
    }
};

TEST_F(PlatesDriverPlaythrough, APlateClickOpensThePlateScreenWhereTypingAndARegionChangeTheCar) {
    ASSERT_TRUE(GarageCar());
    const std::string region = platekit::PlateOn(GarageCar(), "NumplateFW");
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateFW", "number"), "DRIFT");
    OpenPlateScreen();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to stop
    // itself here or it would go on clicking without the screen.
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Shown("NextCarButton")) << "the arrows hide under the plate screen";
    const engine::Picture screen = Frame();
    KeepShot(screen, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_screen.png");
    ExpectGolden(screen, "tests/playthrough/golden/plate_screen.png", 24, 0.02);

    ASSERT_TRUE(ClickObject("CodeInput"));
    Type("ZX");
    Step(2);
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateFW", "code"), "ZX");
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateBW", "code"), "ZX");
    ASSERT_TRUE(ClickObject("NumberInput"));
    // The backspace removes the last letter of "DRIFT" and the 7 takes its place, giving "DRIF7".
    // Reading the rear plate shows that typing reaches both plates.
    Type("\b7");
    Step(2);
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateBW", "number"), "DRIF7");

    const std::vector<Rgb> flagsBefore = FlagPixels(Frame());
    ASSERT_FALSE(flagsBefore.empty()) << "no garage flag on screen";
    // The target must differ from the current region or nothing would change: a car on
    // "Berlin_Wide" goes to Roma, any other goes to Berlin.
    const std::string other = region == "Berlin_Wide" ? "Roma" : "Berlin";
    ChooseRegion(other);
    if (HasFatalFailure()) return;
    EXPECT_EQ(platekit::PlateOn(GarageCar(), "NumplateFW"), other + "_Wide");
    // The new region brings another plate model, and the typed code has to carry over to it.
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateFW", "code"), "ZX");
    const engine::Picture after = Frame();
    KeepShot(after, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_region.png");
    const std::vector<Rgb> flagsAfter = FlagPixels(after);
    ASSERT_EQ(flagsAfter.size(), flagsBefore.size());
    // One flag with a different colour at its sampled pixel is enough; the flags need not all
    // change.
    bool changed = false;
    for (std::size_t i = 0; i < flagsAfter.size(); ++i)
        changed = changed || flagsAfter[i].r != flagsBefore[i].r || flagsAfter[i].g != flagsBefore[i].g ||
                  flagsAfter[i].b != flagsBefore[i].b;
    EXPECT_TRUE(changed) << "the garage flags keep their picture";

    ASSERT_TRUE(ClickObject("ConfirmButton"));
    ASSERT_TRUE(StepUntil([] { return !Shown("UI Root (2D)(Number plates)"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_TRUE(Shown("NextCarButton")) << "the arrows come back";
    KeepShot(Frame(), "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_after.png");
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateFW", "number"), "DRIF7");
}

TEST_F(PlatesDriverPlaythrough, ThePlateShopSellsAPlateForMoneyAndUseShowsItOnTheCar) {
    OpenPlateScreen();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("PlateShopButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("PlateShop"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("PlateCodeInput"));
    Type("QB");
    ASSERT_TRUE(ClickObject("PlateNumberInput"));
    Type("77");
    Step(2);
    EXPECT_EQ(LabelText("PlatePrice"), "10500");   // a two-digit mirror number and a two-letter code
    EXPECT_EQ(LabelText("PlateMessage"), "Not Enough Money");
    const engine::Picture poor = Frame();
    KeepShot(poor, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_shop.png");
    ASSERT_TRUE(Shown("PlateMessage"));
    EXPECT_TRUE(RectHasInk(poor, RectOf(Live("PlateMessage")), {255, 0, 0}, 60)) << "the message is red";
    EXPECT_FALSE(Shown("BuyPlateButton"));

    ASSERT_TRUE(ClickObject("PlateShopClose"));
    ASSERT_TRUE(StepUntil([] { return !Shown("PlateShop"); }, 5.0));
    // The balance is set while the shop is closed, so the reopened shop starts from it. 5000 would
    // not cover the 10500 plate above, hence the cheaper number "1234", which costs 1000 and
    // leaves 4000.
    PlayerPrefsWrapper::SetInt("Money", 5000);
    ASSERT_TRUE(ClickObject("PlateShopButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("PlateShop"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("PlateCodeInput"));
    Type("QB");
    ASSERT_TRUE(ClickObject("PlateNumberInput"));
    Type("1234");
    Step(2);
    ASSERT_TRUE(StepUntil([] { return Shown("BuyPlateButton"); }, 2.0));
    ASSERT_TRUE(ClickObject("BuyPlateButton"));
    Step(2);
    EXPECT_EQ(LabelText("PlateMessage"), "Purchased");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), 5000 - 1000);
    ASSERT_TRUE(StepUntil([] { return Shown("UseButton"); }, 2.0));
    ASSERT_TRUE(ClickObject("UseButton"));
    Step(2);
    // The holder is kept and read again after both screens are closed, to show that the bought
    // plate stays on the car.
    engine::GameObject* holder = Live("ShopPlate");
    ASSERT_TRUE(holder);
    ASSERT_GT(holder->transform()->childCount(), 0) << "the bought plate is on the garage car";
    KeepShot(Frame(), "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_used.png");
    ASSERT_TRUE(ClickObject("PlateShopClose"));
    ASSERT_TRUE(StepUntil([] { return !Shown("PlateShop"); }, 5.0));
    ASSERT_TRUE(ClickObject("ConfirmButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("NextCarButton"); }, 5.0));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_garage.png");
    EXPECT_EQ(holder->transform()->GetChild(0)->gameObject()->name(), "ShopPlate_Classic(Clone)");
}

TEST_F(PlatesDriverPlaythrough, TheRaceCarWearsThePlayersPlateAndWavesTheFlag) {
    OpenPlateScreen();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("CodeInput"));
    Type("RC");
    ASSERT_TRUE(ClickObject("ConfirmButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("NextCarButton"); }, 5.0));
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("time", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    ChooseItem("TestTrack", [] { return !Shown("TestTrack"); });
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    RunSeconds(1.0);
    int wearing = 0;
    // The code is read from the rear plate and the number from the front, so a match needs both
    // plates dressed. "RC" was typed in the garage and "DRIFT" is the untouched starting number;
    // exactly one car may carry the pair.
    for (NetworkRigidbody* car : engine::FindObjectsOfType<NetworkRigidbody>()) {
        if (platekit::PlateText(car->gameObject(), "NumplateBW", "code") == "RC" &&
            platekit::PlateText(car->gameObject(), "NumplateFW", "number") == "DRIFT")
            ++wearing;
    }
    EXPECT_EQ(wearing, 1) << "the player's race car wears the player's plate";
    auto flags = engine::FindObjectsOfType<FlagAnimation>();
    ASSERT_FALSE(flags.empty());
    EXPECT_TRUE(flags.front()->enabled()) << "the car's flag animates";
    KeepShot(Frame(), "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_race.png");
}

TEST_F(PlatesDriverPlaythrough, TheHelmetMarketDressesTheDriverAndTheOutfitButtonChangesTheSuit) {
    auto* stand = engine::FindObjectOfType<DriverCustomizer>();
    ASSERT_TRUE(stand);
    ASSERT_EQ(stand->helmet->childCount(), 1);
    EXPECT_EQ(stand->helmet->GetChild(0)->gameObject()->name(), "standardhelmet");
    // Both boxes are fixed before the market opens, so later frames are compared over the same
    // pixels. The chest is taken 0.55 units below the helmet.
    const PixelRect head = AroundOnScreen(stand->helmet->position(), 18);
    const PixelRect chest = AroundOnScreen(stand->helmet->position() - engine::Vector3(0, 0.55f, 0), 16);
    ASSERT_GT(head.w, 0) << "the driver stands off screen";
    const engine::Picture before = Frame();

    ASSERT_TRUE(ClickObject("HelmetShopButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("BuyAvatar"); }, 5.0));
    RunSeconds(1.0);
    EXPECT_FALSE(Shown("NextCarButton")) << "the garage interface hides under the market";
    const engine::Picture market = Frame();
    KeepShot(market, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/helmet_market.png");
    ExpectGolden(market, "tests/playthrough/golden/helmet_market.png", 24, 0.02);
    // D steps along the row and a click picks a helmet.
    const std::vector<std::string>& helmets = content::HelmetNames();
    // One step from the first helmet selects index 1; the click then goes to index 2, so each way
    // of choosing leaves its own value in the preference.
    Press(engine::KeyCode::D);
    RunSeconds(0.6);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("driver_helmet_texture"), helmets[1]);
    ASSERT_TRUE(ClickObject(helmets[2]));
    RunSeconds(0.6);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("driver_helmet_texture"), helmets[2]);
    ASSERT_TRUE(ClickObject("CloseButton"));
    ASSERT_TRUE(StepUntil([] { return !Shown("BuyAvatar") && Shown("NextCarButton"); }, 5.0));
    RunSeconds(0.5);
    // The child is looked up anew because the helmet object on the stand is now a different one
    // from "standardhelmet".
    EXPECT_EQ(stand->helmet->GetChild(0)->gameObject()->name(), helmets[2]);
    const engine::Picture dressed = Frame();
    KeepShot(dressed, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/helmet_worn.png");
    EXPECT_GT(Changed(before, dressed, head), 40) << "the driver's head looks the same";

    ASSERT_TRUE(ClickObject("OutfitButton"));
    RunSeconds(0.5);
    // The default of -1 keeps a preference that was never written apart from a stored combination
    // 0.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("driver_color_combo", -1), 1);
    const engine::Picture suited = Frame();
    KeepShot(suited, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/outfit.png");
    // The comparison starts from the frame taken after the helmet change, so what differs on the
    // chest comes from the outfit click.
    EXPECT_GT(Changed(dressed, suited, chest), 100) << "the suit looks the same";
}

} // namespace
