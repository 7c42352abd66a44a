// The classic canvas editor over a small paintable car: decals without a limit, the handles'
// unbounded scale, saving what is shown, and events that are not pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "PaintFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "paint/CreatedDecalButton.h"
#include "paint/ProjectorUI.h"
#include "paint/ProjectorUIHandle.h"
#include "paint/TextureDecal.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Wires the classic editor by hand: a camera on a pivot, a canvas with an event system, the panel,
// the handle and the tool images. The car is left out, so a test calls Car() before EditDecals, or
// omits it to see the refusal.
class OlderEditorTest : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        // Fixed because the tests count in pixels: the centre is (640, 360), and the scale drag is
        // measured against the screen's diagonal.
        engine::Screen::SetSize(1280, 720);
        auto* pivot = GameObject::Create("Pivot");
        auto* camera = GameObject::Create("MainCamera");
        // Camera::main() finds the camera by this tag.
        camera->SetTag("MainCamera");
        camera->transform()->SetParent(pivot->transform(), false);
        camera->transform()->SetLocalPosition(Vector3(0, 0, -4));
        camera->AddComponent<engine::Camera>();
        // The proportions matter: the square dot keeps x and y scale equal, while the 16 x 4 bar
        // gives a height of a quarter of its width.
        Picture("dot", Solid(8, 8, engine::Color::white()));
        Picture("bar", Solid(16, 4, engine::Color::white()));

        auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* root = canvas->gameObject();
        panel = Child(root, "EditPanel", {400, 600}, {-400, 0});
        entry = Child(root, "EditButton", {200, 60}, {0, -300});
        GameObject* templ = Child(panel, "Template", {80, 80}, {});
        auto* button = templ->AddComponent<CreatedDecalButton>();
        button->image = templ->AddComponent<engine::CanvasImage>();
        // Inactive because it is a pattern for the decal buttons and not a button itself.
        templ->SetActive(false);
        GameObject* handle = Child(root, "Gizmo", {60, 60}, {});
        handle->AddComponent<engine::CanvasImage>();
        handle->AddComponent<ProjectorUIHandle>();

        GameObject* host = Child(root, "ProjectorUI", {10, 10}, {});
        editor = host->AddComponent<ProjectorUI>();
        editor->Gizmo = handle->GetComponent<engine::RectTransform>();
        editor->EditButton = entry;
        editor->EditPanel = panel;
        editor->CreatedDecalButtonTemplate = button;
        // Loops over the addresses of the editor's image fields, so each tool gets its own object
        // and a new field needs just one more entry.
        for (auto* slot : {&editor->MirrorUI, &editor->FlipXUI, &editor->FlipYUI, &editor->PaintThroughUI,
                           &editor->DeleteDecalUI, &editor->SaveDecalUI})
            *slot = Child(panel, "Tool", {40, 40}, {})->AddComponent<engine::CanvasImage>();
        // The first frame comes after all references are set, so per-frame code does not meet a
        // half-wired editor.
        RunFrames(1);
    }

    // Parents without keeping the world pose, then places the rectangle; size and position are in
    // canvas units relative to the parent.
    static GameObject* Child(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = pos;
        return go;
    }

    TextureProjector* Car() {
        auto* car = MakeCar();
        AddBody(car, "Body", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}}), grey);
        // Comes after AddBody, so the part to be painted exists when the projector sets itself up.
        car->EditorInit();
        return car;
    }

    ProjectorUI* editor = nullptr;
    GameObject* panel = nullptr;
    GameObject* entry = nullptr;
};

TEST_F(OlderEditorTest, WithoutACarEditingLogsAndStaysStopped) {
    editor->EditDecals();
    EXPECT_TRUE(debugLog.Has("Ca not find Car with TextureProjectot Script"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(entry->activeSelf());
    // A failed start switches the component off, in addition to leaving the panel closed.
    EXPECT_FALSE(editor->enabled());
    // Has no expectation of its own: it passes if the call returns without a car.
    editor->AddDecal("dot", false, 0.1f, 2.0f, false);   // nothing to add to
}

TEST_F(OlderEditorTest, AddsAnyNumberOfDecalsAndGivesTheSelectedOneANewPicture) {
    TextureProjector* car = Car();
    editor->EditDecals();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(entry->activeSelf());
    // Sixty is beyond the fifty that the garage editor allows. SaveDecal ends the selection after
    // each round; without it the second AddDecal would change the first decal's picture instead of
    // adding one.
    for (int i = 0; i < 60; ++i) {
        editor->AddDecal("dot", false, 0.1f, 2.0f, true);
        editor->SaveDecal();
    }
    EXPECT_EQ(car->Decals.size(), 60u);
    EXPECT_EQ(editor->allCreatedDecals.size(), 60u);
    ASSERT_TRUE(editor->allCreatedDecals.back()->image->sprite);

    // A tile with a decal selected replaces its picture but keeps its colouring.
    editor->SetActive(editor->allCreatedDecals.front().get());
    const auto chosen = car->Active;
    ASSERT_TRUE(chosen);
    // The last argument is false, yet the decal was made with true and stays coloured. Name, text
    // flag and scale limits are taken over.
    editor->AddDecal("bar", true, 0.5f, 3.0f, false);
    EXPECT_EQ(car->Decals.size(), 60u);
    EXPECT_EQ(chosen->imageFile, "bar");
    EXPECT_TRUE(chosen->isText);
    EXPECT_TRUE(chosen->colored);
    EXPECT_FLOAT_EQ(chosen->maxScale, 3.0f);
    // The bar is 16 x 4, so the height becomes 4 / 16 = 0.25 of the width.
    EXPECT_FLOAT_EQ(chosen->localScale.y, chosen->localScale.x * 0.25f);

    // Reopening makes one button per decal again.
    editor->StopEdit();
    // A second start must rebuild the buttons and not append to the old ones, which would give
    // 120.
    editor->EditDecals();
    EXPECT_EQ(editor->allCreatedDecals.size(), 60u);
    // Here Clear acts at once, unlike the garage editor, which asks first.
    editor->Clear();
    EXPECT_TRUE(car->Decals.empty());
    EXPECT_TRUE(editor->allCreatedDecals.empty());
}

TEST_F(OlderEditorTest, TheRotateScaleHandleTurnsAndScalesWithoutBounds) {
    TextureProjector* car = Car();
    editor->EditDecals();
    editor->AddDecal("dot", false, 0.5f, 1.5f, false);
    TextureDecal& decal = *car->Active;
    const float diagonal = std::sqrt(1280.0f * 1280.0f + 720.0f * 720.0f);
    // Far past maxScale, the depth growing with the rest.
    for (int i = 0; i < 4; ++i) editor->GizmoTransformDraged(engine::PointerEvent(-1, {}, {diagonal, 20}));
    EXPECT_NEAR(decal.localScale.x, 21.0f, 1e-3f);
    EXPECT_NEAR(decal.localScale.z, 37.0f, 1e-3f);
    EXPECT_NEAR(decal.localScale.y, decal.localScale.x, 1e-3f);
    EXPECT_NEAR(decal.localRotation.eulerAngles().z, 40.0f, 1e-2f);
    // And below minScale.
    editor->GizmoTransformDraged(engine::PointerEvent(-1, {}, {-4.12f * diagonal, 0}));
    EXPECT_NEAR(decal.localScale.x, 0.4f, 1e-3f);
    EXPECT_NEAR(decal.localScale.z, 16.4f, 1e-3f);
    EXPECT_NE(editor->ScaleLabel().find(", "), std::string::npos);
}

TEST_F(OlderEditorTest, SaveStoresTheCustomisationTheEditorShows) {
    // The stored model name is the first half of the key that Save writes to, "Test_Car" plus
    // "_projector".
    PlayerPrefsWrapper::SetString("car_body_model", "Test_Car");
    TextureProjector* car = Car();
    editor->EditDecals();
    editor->AddDecal("dot", false, 0.1f, 2.0f, false);
    RunFrames(2);
    // Makes sure there is something unsaved; otherwise the equality after Save would prove
    // nothing.
    ASSERT_NE(car->lastSaved, car->Snapshot());
    editor->Save();
    const std::string stored = PlayerPrefsWrapper::GetString("Test_Car_projector");
    EXPECT_EQ(stored, car->Snapshot().GetString());
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(car->lastSaved, car->Snapshot());
    auto* other = MakeCar("Other");
    // The round trip: the stored text alone has to bring the decal back on a car that was not
    // edited.
    other->Load(stored);
    EXPECT_EQ(other->Decals.size(), 1u);
}

TEST_F(OlderEditorTest, HandlesTakePointerEventsOnlyAndTheDecalProjectsThroughTheMoveHandle) {
    TextureProjector* car = Car();
    editor->EditDecals();
    editor->AddDecal("dot", false, 0.1f, 2.0f, false);
    // The handle appears with the editor's update after a decal is selected, so a frame has to
    // pass.
    RunFrames(1);
    ASSERT_TRUE(editor->Gizmo->gameObject()->activeSelf());
    TextureDecal& decal = *car->Active;
    const Vector3 scale = decal.localScale;

    // The handlers accept the base event type, so they have to tell a pointer event from others
    // themselves. Position and scale must stay as they were.
    const engine::BaseEventData notAPointer;
    editor->GizmoMoveDrag(notAPointer);
    editor->GizmoTransformDraged(notAPointer);
    editor->GizmoTransformClicked(notAPointer);
    EXPECT_EQ(editor->Gizmo->anchoredPosition.x, 0.0f);
    EXPECT_EQ(decal.localScale.x, scale.x);

    // A real drag of the handle 200 px right: the decal now projects from the camera towards it.
    engine::Input::SetMousePosition(640, 360);
    engine::Input::SetMouseButton(0, true);
    RunFrames(1);
    engine::Input::SetMousePosition(840, 360);
    RunFrames(1);
    engine::Input::SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(editor->Gizmo->anchoredPosition.x, 200.0f);
    engine::Camera* cam = engine::Camera::main();
    const Vector3 toward = cam->ScreenPointToRay(Vector3(840, 360, 0)).direction;
    // The dot product of two unit vectors is 1 just when they point the same way. Together with
    // the position check it puts the decal at the camera, looking through the handle.
    EXPECT_NEAR(Vector3::Dot(decal.forward(), toward), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(decal.position(), cam->transform()->position()), 0.0f, 1e-4f);

    // Selecting flies the camera rig to the decal until it has arrived.
    editor->SaveDecal();
    RunFrames(1);
    EXPECT_FALSE(editor->Gizmo->gameObject()->activeSelf());
    editor->SetActive(editor->allCreatedDecals.front().get());
    EXPECT_EQ(editor->moveType, ProjectorUI::MoveType::MoveCameraToProjector);
    // The flight takes time, so the mode and the handle are checked after a wait long enough for
    // it to end.
    RunSeconds(5);
    EXPECT_EQ(editor->moveType, ProjectorUI::MoveType::MoveProjectorToCamera);
    EXPECT_TRUE(editor->Gizmo->gameObject()->activeSelf());

    // Acts on the selected decal, which is why it comes after SetActive; decal, button and
    // selection must go together.
    editor->DeleteDecal();
    EXPECT_TRUE(car->Decals.empty());
    EXPECT_TRUE(editor->allCreatedDecals.empty());
    EXPECT_FALSE(car->Active);
}

} // namespace
