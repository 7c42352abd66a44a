// A returning player customises the car in the garage: the customise entry opens the editor, a
// decal is added, moved on the car and recoloured, the body repainted, the look saved (local
// preference and backup agree), a wheel bought with coins; then the saved look drives in a
// time trial.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "paint/ServerPrefs.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

namespace {

class PaintEditorPlaythrough : public GarageStartFixture {
protected:
    static ProjectorNGUI* Editor() { return ProjectorNGUI::Instance.get(); }
    static TextureProjector* Car() { return Editor() ? Editor()->projector.get() : nullptr; }
    // An object under the editor by its path, shown or hidden.
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = Editor() ? Editor()->gameObject() : nullptr;
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // PAINT_SHOTS=1 keeps frames in /tmp for a look.
    static void Shot(const std::string& name) {
        if (!std::getenv("PAINT_SHOTS")) return;
        const auto png = engine::ImageCodec::EncodePNG(Frame());
        if (FILE* f = std::fopen(("/tmp/paint-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }

    // Press on the object's centre, move by (dx, dy) pixels in steps, release.
    void Drag(engine::GameObject* go, int dx, int dy) {
        const PixelRect r = RectOf(go);
        ASSERT_GT(r.w, 0) << (go ? go->name() : "null") << " is not on screen";
        const float x0 = static_cast<float>(r.x + r.w / 2), y0 = static_cast<float>(kHeight - 1 - (r.y + r.h / 2));
        engine::Input::SetMousePosition(x0, y0);
        engine::Input::SetMouseButton(0, true);
        Step();
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            engine::Input::SetMousePosition(x0 + t * static_cast<float>(dx), y0 - t * static_cast<float>(dy));
            Step();
        }
        engine::Input::SetMouseButton(0, false);
        Step();
    }

    // Pixels of the rectangle that differ between two frames.
    static int Changed(const engine::Picture& a, const engine::Picture& b, PixelRect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Rgb p = PlaythroughFixture::At(a, x, y), q = PlaythroughFixture::At(b, x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++n;
            }
        return n;
    }

    // The car's first painted body texture as the player sees it.
    static std::vector<engine::Color32> BodyPixels(TextureProjector* car, int& width) {
        width = 0;
        if (!car || car->decalableTextures.empty()) return {};
        const auto& t = *car->decalableTextures[0];
        if (t.final) {
            width = t.final->width();
            return t.final->pixels();
        }
        if (t.baked) {
            width = t.baked->width();
            return t.baked->GetPixels32();
        }
        return {};
    }

    static void TextureShot(const std::vector<engine::Color32>& pixels, int width, const std::string& name) {
        if (!std::getenv("PAINT_SHOTS") || width <= 0) return;
        engine::Picture p;
        p.width = width;
        p.height = static_cast<int>(pixels.size()) / width;
        for (const auto& c : pixels) p.rgba.insert(p.rgba.end(), {c.r, c.g, c.b, 255});
        const auto png = engine::ImageCodec::EncodePNG(p);
        if (FILE* f = std::fopen(("/tmp/paint-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }

    static std::string ProjectorKey() {
        return PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar) + "_projector";
    }

    // The answer button of the last dialog.
    void Answer(int button) {
        ASSERT_TRUE(GuiManager::lastMsg);
        auto* message = GuiManager::lastMsg->GetComponent<Message>();
        ASSERT_TRUE(message && static_cast<int>(message->Buttons.size()) > button);
        ClickOn(message->Buttons.at(static_cast<std::size_t>(button))->gameObject());
    }

    void OpenTab(const std::string& toggle, const std::string& panel) {
        ClickOn(At("Pane(Buttons)/" + toggle));
        ASSERT_TRUE(StepUntil([&] { return At(panel) && At(panel)->activeInHierarchy(); }, 3.0)) << panel;
        RunSeconds(0.5);
    }
    void CloseTab(const std::string& panel) {
        ClickOn(At(panel + "/CloseTabButton"));
        ASSERT_TRUE(StepUntil([] { return At("Pane(Buttons)")->activeInHierarchy(); }, 3.0));
        RunSeconds(0.5);
    }
};

TEST_F(PaintEditorPlaythrough, ADecalAndPaintAreSavedAWheelIsBoughtAndTheLookDrivesInATimeTrial) {
    // The entry is shown for the unlocked car on its basic livery.
    ASSERT_TRUE(StepUntil([] { return Shown("CustomizePanel"); }, 5.0));
    ASSERT_TRUE(ClickObject("CustomizePanel"));
    ASSERT_TRUE(StepUntil([] { return Editor() && Editor()->doEdit; }, 5.0));
    RunSeconds(0.6);
    const engine::Picture tools = Frame();
    EXPECT_GT(CountContrast(tools, RectOf(At("Pane(Buttons)/EditDecalButton"))), 40) << "tool bar";
    EXPECT_FALSE(CameraRotate::instance->inputEnabled);   // the garage interface is put away
    ASSERT_TRUE(Car());

    // The decal tab: the category list, then a shape tile adds a decal.
    OpenTab("EditDecalButton", "DecalsPanel");
    Shot("decals");
    ExpectGolden(Frame(), "tests/playthrough/golden/paint_editor_decals.png", 24, 0.02);
    ClickOn(At("DecalsPanel/DecalGroups/Group_shapes"));
    RunSeconds(0.3);
    ClickOn(At("DecalsPanel/DecalSubGroups/shapes/Tile0"));
    RunSeconds(1.0);
    ASSERT_EQ(Car()->Decals.size(), 1u);
    EXPECT_EQ(LabelText(At("DecalsPanel/CreatedDecals/Count")), "1/50");

    // The move handle dragged a little: the decal follows and stays on the car.
    engine::GameObject* gizmo = Editor()->Gizmo ? Editor()->Gizmo->gameObject() : nullptr;
    ASSERT_TRUE(StepUntil([&] { return gizmo && RectOf(gizmo).w > 0; }, 3.0));
    const engine::Vector3 before = Car()->Decals[0]->position();
    Drag(gizmo, 30, -10);
    RunSeconds(1.5);
    ASSERT_EQ(Car()->Decals.size(), 1u) << "dropped off the car";
    EXPECT_GT((Car()->Decals[0]->position() - before).magnitude(), 0.01f);

    // A blue swatch recolours it: the car's pixels under the handle change.
    const PixelRect under = RectOf(gizmo);
    const engine::Picture white = Frame();
    ClickOn(At("DecalPaintPanel/DecalColorSwatches/DecalColor7"));
    RunSeconds(0.5);
    Shot("recoloured");
    EXPECT_GT(Changed(white, Frame(), under), 100) << "the decal's colour on the frame";
    EXPECT_EQ(Car()->Decals[0]->color, (engine::Color{0.14f, 0.30f, 0.86f, 1}));

    // The body-paint tab and a yellow swatch repaint the body.
    ClickOn(At("DecalTools/Done"));
    RunSeconds(0.5);
    CloseTab("DecalsPanel");
    OpenTab("EditBodyColorButton", "BodyPaintPanel");
    const engine::Picture painted = Frame();
    ClickOn(At("BodyPaintPanel/BodyColorSwatches/BodyColor4"));
    RunSeconds(0.5);
    Shot("body");
    EXPECT_GT(Changed(painted, Frame(), {520, 300, 240, 160}), 300) << "the body's colour on the frame";
    CloseTab("BodyPaintPanel");

    // Back: the save dialog over the editor; saving stores the look locally and in the backup.
    ClickOn(At("Pane(Buttons)/EditorBackButton"));
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->name().find("SaveConfirmation") != std::string::npos; }, 3.0));
    RunSeconds(0.5);
    EXPECT_GT(CountContrast(Frame(), {440, 260, 400, 200}), 100) << "the dialog is drawn";
    Answer(0);
    ASSERT_TRUE(StepUntil([] { return !Editor()->doEdit; }, 5.0));
    const std::string saved = PlayerPrefsWrapper::GetString(ProjectorKey());
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(StepUntil([this] { return DevserverRequested("save.jsp") && ServerPrefs::Queued() == 0 && !ServerPrefs::uploading; }, 60.0));
    // The backup's writer thread files the pair on its own time; the wait above is long in game
    // time so a busy machine still gets there. What the stand-in holds comes back in place of a cleared preference.
    PlayerPrefsWrapper::SetString(ProjectorKey(), "");
    ServerPrefs::Download();
    ASSERT_TRUE(StepUntil([] { return !PlayerPrefsWrapper::GetString(ProjectorKey()).empty(); }, 30.0));
    EXPECT_EQ(PlayerPrefsWrapper::GetString(ProjectorKey()), saved);
    RunSeconds(1.0);
    int garageWidth = 0;
    const std::vector<engine::Color32> garageLook = BodyPixels(TextureProjector::Instance.get(), garageWidth);
    ASSERT_FALSE(garageLook.empty());

    // The paint button and its panels are another screen's: not checked here.

    // A wheel bought with coins from the rims tab is fitted; the coins fall by its price.
    ASSERT_TRUE(StepUntil([] { return Shown("CustomizePanel"); }, 5.0));
    ASSERT_TRUE(ClickObject("CustomizePanel"));
    ASSERT_TRUE(StepUntil([] { return Editor()->doEdit; }, 5.0));
    RunSeconds(0.6);
    OpenTab("EditRimButton", "RimPanel");
    const int coins = std::stoi(LabelText("CoinsCount"));
    ClickOn(At("RimPanel/Wheels/Wheel_5"));
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->name().find("Buy_wheels") != std::string::npos; }, 3.0));
    RunSeconds(0.3);
    Answer(2);
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->name().find("PurchaseSuccessful") != std::string::npos; }, 20.0));
    Answer(0);
    ASSERT_TRUE(StepUntil([] { return !InAppRecieptManager::Instance->inProgress; }, 10.0));
    RunSeconds(1.0);
    EXPECT_EQ(Car()->wheelTypeFront, 5);
    EXPECT_EQ(Car()->wheelTypeRear, 5);
    EXPECT_EQ(LabelText("CoinsCount"), std::to_string(coins - 150));
    CloseTab("RimPanel");
    ClickOn(At("Pane(Buttons)/EditorBackButton"));
    ASSERT_TRUE(StepUntil([] { return GuiManager::lastMsg && GuiManager::lastMsg->name().find("SaveConfirmation") != std::string::npos; }, 3.0));
    Answer(0);
    ASSERT_TRUE(StepUntil([] { return !Editor()->doEdit && CameraRotate::instance->inputEnabled; }, 5.0));
    RunSeconds(1.0);

    // Single player, time trial, the test track: the player's car wears the saved look.
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("time", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
        ASSERT_TRUE(ClickObject("TestTrack"));
        RunSeconds(0.5);
    }
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0));
    RunSeconds(1.0);
    ASSERT_TRUE(GameSession::Instance && GameSession::Instance->PlayerCar());
    auto* raceCar = GameSession::Instance->PlayerCar()->GetComponentInChildren<TextureProjector>(true);
    int raceWidth = 0;
    const std::vector<engine::Color32> raceLook = BodyPixels(raceCar, raceWidth);
    ASSERT_EQ(raceWidth, garageWidth);
    ASSERT_EQ(raceLook.size(), garageLook.size());
    // Within 2/255 everywhere but a few texels on a decal's outline, where the car's other place
    // in the world rounds the projection's edge the other way.
    int off = 0;
    for (std::size_t i = 0; i < raceLook.size(); ++i) {
        const int d = std::max({std::abs(raceLook[i].r - garageLook[i].r), std::abs(raceLook[i].g - garageLook[i].g),
                                std::abs(raceLook[i].b - garageLook[i].b)});
        if (d > 2) ++off;
    }
    TextureShot(garageLook, garageWidth, "garage-texture");
    TextureShot(raceLook, raceWidth, "race-texture");
    EXPECT_LE(off, 16) << "the race car's body differs from the garage's";
    // The player's name on the bonnet belongs to the name decals; their check goes here.
}

} // namespace
