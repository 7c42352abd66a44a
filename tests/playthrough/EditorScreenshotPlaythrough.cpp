// The paint editor's screenshot as a player takes it: Customise, Decals, then the camera
// button; the editor's panels make way, "screenshot.jpg" lands in the data folder with the
// garage in it, the share sheet offers it, and the view's close brings the editor back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "platform/ShareSheet.h"

namespace {

// The editor panels' dark blue.
constexpr Rgb kPanelInk{35, 40, 57};

class EditorScreenshotPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        platform::ShareSheet::ResetForTests();
        GarageStartFixture::TearDown();
    }
    static std::string ScreenshotFile() {
        return (std::filesystem::path(engine::Application::persistentDataPath()) / "screenshot.jpg").string();
    }
    static int PanelPixels(const engine::Picture& p) { return CountNear(p, {0, 0, p.width, p.height}, kPanelInk, 6); }
};

TEST_F(EditorScreenshotPlaythrough, TheCameraButtonSavesTheGarageWithoutTheEditorAndOffersIt) {
    ASSERT_TRUE(ClickObject("CustomizePanel"));
    ASSERT_TRUE(StepUntil([] { return Shown("EditDecalButton"); }, 5.0));
    RunSeconds(0.6);
    ASSERT_TRUE(ClickObject("EditDecalButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("CreatedDecals") && Shown("prepareScreenShot"); }, 5.0));
    RunSeconds(1.0);
    const engine::Picture editing = Frame();
    KeepShot(editing, "EDITOR_SHOTS", "/tmp/editor-decals.png");
    ASSERT_GT(PanelPixels(editing), 150000) << "the decal tab and its list are not drawn";

    ASSERT_TRUE(ClickObject("prepareScreenShot"));
    ASSERT_TRUE(StepUntil([] { return platform::ShareSheet::IsShown(); }, 5.0)) << "the picture was not offered";
    EXPECT_EQ(platform::ShareSheet::Current().filePath, ScreenshotFile());
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(ScreenshotFile(), bytes));
    const auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, kWidth);
    EXPECT_EQ(picture->height, kHeight);
    KeepShot(*picture, "EDITOR_SHOTS", "/tmp/editor-screenshot.png");
    // Every editor panel made way, the placed-decal list too (it rides on the decal tab,
    // whose slide-out leaves it mid-screen).
    EXPECT_LT(PanelPixels(*picture), 20000) << "the editor's panels are in the picture";
    EXPECT_FALSE(Shown("CreatedDecals"));
    EXPECT_TRUE(Shown("ScreenShotView"));

    // The sheet's "Mail" shares it; the view's close button brings the editor's tools back.
    platform::ShareSheet::Choose("Mail");
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("CloseScreenShotButton"));
    ASSERT_TRUE(StepUntil([] { return !Shown("ScreenShotView") && Shown("EditDecalButton"); }, 5.0));
    RunSeconds(1.0);
    KeepShot(Frame(), "EDITOR_SHOTS", "/tmp/editor-back.png");
    EXPECT_TRUE(Shown("prepareScreenShot"));
}

} // namespace
