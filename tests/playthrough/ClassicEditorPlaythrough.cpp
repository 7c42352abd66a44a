// A returning player opens the classic editor from the garage editor's tool bar, adds a decal
// from the keyboard, drags its handle with the mouse, saves, and goes back to the garage editor.
#include <string>

#include "GarageStartFixture.h"
#include "content/ClassicEditorContent.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/canvas/RectTransform.h"
#include "paint/ProjectorNGUI.h"
#include "paint/ProjectorUI.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "replay/ObjectActions.h"

namespace {

class ClassicEditorPlaythrough : public GarageStartFixture {
protected:
    static ProjectorUI* Classic() { return ProjectorUI::Instance.get(); }
    static engine::GameObject* Screen() { return content::ClassicEditorScreen(); }
    static engine::GameObject* OnScreen(const std::string& path) {
        return engine::GameObject::Find("ClassicEditorScreen/" + path);
    }

    // A canvas object's rectangle on the frame, from the top-left.
    static PixelRect CanvasRect(engine::GameObject* go) {
        auto* rect = go && go->activeInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return {};
        const auto c = rect->GetWorldCorners();
        return {static_cast<int>(c[0].x), kHeight - static_cast<int>(c[2].y), static_cast<int>(c[2].x - c[0].x),
                static_cast<int>(c[2].y - c[0].y)};
    }

    void ClickCanvas(engine::GameObject* go) {
        const PixelRect r = CanvasRect(go);
        ASSERT_GT(r.w, 0) << (go ? go->name() : "null") << " is not on screen";
        Click(r.x + r.w / 2, r.y + r.h / 2);
    }

    // Press on the centre, move by (dx, dy) frame pixels (y down) in steps, release.
    void DragCanvas(engine::GameObject* go, int dx, int dy) {
        const PixelRect r = CanvasRect(go);
        ASSERT_GT(r.w, 0);
        const float x0 = static_cast<float>(r.x + r.w / 2), y0 = static_cast<float>(kHeight - 1 - (r.y + r.h / 2));
        engine::Input::SetMousePosition(x0, y0);
        engine::Input::SetMouseButton(0, true);
        Step();
        for (int i = 1; i <= 5; ++i) {
            const float t = static_cast<float>(i) / 5.0f;
            engine::Input::SetMousePosition(x0 + t * static_cast<float>(dx), y0 - t * static_cast<float>(dy));
            Step();
        }
        engine::Input::SetMouseButton(0, false);
        Step();
    }
};

TEST_F(ClassicEditorPlaythrough, ADecalPlacedInTheClassicEditorIsSavedAsTheCarsLook) {
    ASSERT_TRUE(StepUntil([] { return Shown("CustomizePanel"); }, 5.0));
    ASSERT_TRUE(ClickObject("CustomizePanel"));
    ASSERT_TRUE(StepUntil([] { return ProjectorNGUI::Instance && ProjectorNGUI::Instance->doEdit; }, 5.0));
    RunSeconds(0.6);
    TextureProjector* car = ProjectorNGUI::Instance->projector.get();
    ASSERT_TRUE(car);
    const std::size_t decalsBefore = car->Decals.size();

    // The tool bar's button opens the canvas screen over the garage editor.
    ASSERT_TRUE(ClickObject("ClassicEditor"));
    ASSERT_TRUE(StepUntil([] { return Screen() && Screen()->activeInHierarchy() && Classic() && Classic()->projector; }, 3.0));
    EXPECT_FALSE(ProjectorNGUI::Instance->gameObject()->activeSelf());
    EXPECT_EQ(Classic()->projector.get(), car) << "the classic editor edits the car on show";
    Step();
    const engine::Picture opened = Frame();

    EXPECT_GT(CountContrast(opened, CanvasRect(OnScreen("Layout/EditPanel"))), 400) << "title and picture tiles";
    EXPECT_GT(CountContrast(opened, CanvasRect(OnScreen("Layout/EditPanel/General/Save"))), 20) << "the Save caption";

    // From the keyboard: the first arrow picks the top-left tile, Space adds its picture.
    Press(engine::KeyCode::UpArrow);
    Press(engine::KeyCode::Space);
    Step();
    ASSERT_EQ(car->Decals.size(), decalsBefore + 1);
    ASSERT_EQ(Classic()->allCreatedDecals.size(), decalsBefore + 1);
    const auto decal = car->Active;
    ASSERT_TRUE(decal);

    // The move handle shows while the decal is selected; dragged, the decal projects through it.
    engine::GameObject* handle = OnScreen("Gizmo");
    ASSERT_TRUE(StepUntil([&] { return handle && handle->activeInHierarchy(); }, 2.0));
    const engine::Vector3 aimBefore = decal->forward();
    DragCanvas(handle, 120, 60);
    RunSeconds(0.3);
    EXPECT_GT((decal->forward() - aimBefore).magnitude(), 0.05f);
    const PixelRect moved = CanvasRect(handle);
    EXPECT_NEAR(moved.x + moved.w / 2, kWidth / 2 + 120, 2);

    // Saved with the mouse: the garage car's preference holds what the editor shows.
    ClickCanvas(OnScreen("Layout/EditPanel/General/Save"));
    const std::string key = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar) + "_projector";
    const std::string stored = PlayerPrefsWrapper::GetString(key);
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored, car->Snapshot().GetString());

    // Back returns to the garage editor, still editing the same car.
    ClickCanvas(OnScreen("Layout/EditPanel/General/Back"));
    Step();
    EXPECT_FALSE(Screen()->activeInHierarchy());
    EXPECT_TRUE(ProjectorNGUI::Instance->gameObject()->activeSelf());
    EXPECT_TRUE(ProjectorNGUI::Instance->doEdit);
    EXPECT_TRUE(car->editMode);
    EXPECT_EQ(car->Decals.size(), decalsBefore + 1);
    EXPECT_EQ(ProjectorNGUI::Instance->allCreatedDecals.size(), decalsBefore + 1) << "the garage editor lists the new decal";
}

} // namespace
