// The player's number plate in the garage: a click on the car's plate opens the plate screen,
// typing changes the car's plates, a region changes the plate model and the garage's flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "garage/CarInformations.h"
#include "garage/GarageFlag.h"
#include "support/PlateKit.h"

namespace {

class PlatesDriverPlaythrough : public GarageStartFixture {
protected:
    static engine::GameObject* GarageCar() { return CarInformations::garageCar.get(); }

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
        if (!camera) return out;
        for (GarageFlag* flag : engine::FindObjectsOfType<GarageFlag>()) {
            const engine::Vector3 p = camera->WorldToScreenPoint(flag->transform()->position());
            const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
            if (p.z <= 0 || x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            out.push_back(At(frame, x, y));
        }
        return out;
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
    Type("\b7");
    Step(2);
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateBW", "number"), "DRIF7");

    const std::vector<Rgb> flagsBefore = FlagPixels(Frame());
    ASSERT_FALSE(flagsBefore.empty()) << "no garage flag on screen";
    const std::string other = region == "Berlin_Wide" ? "Roma" : "Berlin";
    ASSERT_TRUE(ClickObject(other));
    Step(2);
    EXPECT_EQ(platekit::PlateOn(GarageCar(), "NumplateFW"), other + "_Wide");
    EXPECT_EQ(platekit::PlateText(GarageCar(), "NumplateFW", "code"), "ZX");
    const engine::Picture after = Frame();
    KeepShot(after, "BRIMHALT_KEEP_PLATE_SHOTS", "/tmp/plate_region.png");
    const std::vector<Rgb> flagsAfter = FlagPixels(after);
    ASSERT_EQ(flagsAfter.size(), flagsBefore.size());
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

} // namespace
