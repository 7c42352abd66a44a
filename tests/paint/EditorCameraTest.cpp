// The garage editor's camera and placement: the move handle and the drop test, the rotate and
// scale handle, zoom, viewing poses and the camera target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PaintFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureDecal.h"
#include "ui/GuiManager.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Exercises the editor's camera and the two decal handles by feeding drags, touches and wheel
// values and reading back the decal, the field of view and the camera target. Drag handlers store
// a request or a limit that later frames act on, so several tests run frames between input and
// check. Expected values are worked out from the same bounds the editor uses: the decal's scale
// limits, the starting field of view and the box around the car. Positions are in world units with
// y up.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class EditorCameraTest : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        MakeEditorScene();
        EnterEditor();
        ASSERT_TRUE(editor().doEdit);
    }
    void TearDown() override {
        // Touches and axes belong to the global input and not to the scene, so they are cleared
        // here, or the next test would start with fingers down.
        engine::Input::SetTouches({});
        engine::Input::SetAxis("Mouse ScrollWheel", 0.0f);
        PaintFixture::TearDown();
    }
    ProjectorNGUI& editor() { return *scene.editor; }
    TextureDecal& AddTile() {
        // The third and fourth arguments are the smallest and largest size, 0.1 and 15, which the
        // scaling test uses as its bounds.
        editor().AddDecal("dot", false, 0.1f, 15, true, 0);
        return *scene.car->Active;
    }
    // There may have been no message yet, which reads as an empty name.
    static std::string LastToast() { return GuiManager::lastLabel ? GuiManager::lastLabel->name() : std::string(); }
};

TEST_F(EditorCameraTest, DraggingTheMoveHandleSlidesTheDecalAndTheDropKeepsItOnlyOverTheCar) {
    TextureDecal& decal = AddTile();
    EXPECT_EQ(decal.position(), scene.mainCamera->transform()->position());
    RunFrames(90);   // the handle glides onto the decal
    const Vector3 start = decal.position();
    const Vector3 forward = decal.forward();

    // One frame after each drag lets the decal follow the handle, so the movement adds up over the
    // ten steps.
    for (int i = 0; i < 10; ++i) {
        editor().GizmoMoveDrag(Vector2(40, 0));
        RunFrames(1);
    }
    EXPECT_EQ(editor().moveGizmoType, ProjectorNGUI::MoveGizmoType::MoveDecalToGizmoUsingProjectorForward);
    EXPECT_GT(std::abs(decal.position().x - start.x), 0.05f) << "the decal slides sideways under the handle";
    EXPECT_NEAR(Vector3::Dot(decal.forward(), forward), 1.0f, 1e-4f) << "the projection direction is kept";
    // One frame has passed since the last drag, so the hold has already run down a little from its
    // full value; dropping the decal then clears it to 0.
    EXPECT_GT(scene.rig->DisableRotating, 2.9f) << "dragging holds the garage rotation";
    editor().GizmoMoveDragDone();
    EXPECT_TRUE(scene.car->Active) << "released over the car";
    EXPECT_EQ(editor().moveCameraType, ProjectorNGUI::MoveCameraType::MoveCameraToDecal);
    EXPECT_EQ(scene.rig->DisableRotating, 0.0f);

    // Far off to the side the decal no longer covers the car.
    for (int i = 0; i < 20; ++i) {
        editor().GizmoMoveDrag(Vector2(4000, 0));
        RunFrames(1);
    }
    editor().GizmoMoveDragDone();
    // The drop removed the decal from the car, so the reference taken at the top must not be used
    // from here on.
    EXPECT_FALSE(scene.car->Active);
    EXPECT_TRUE(scene.car->Decals.empty());
    EXPECT_EQ(LastToast(), "Messages/DeleteDecal");
}

TEST_F(EditorCameraTest, TheDropTestCastsTheDecalsSizeAndFallsBackToASmallerSphere) {
    TextureDecal& decal = AddTile();
    struct Case {
        const char* name;
        Vector3 position;
        float size;
        bool over;
    };
    // With no rotation the cast goes along +z, so x decides whether it meets the car. In the third
    // case the full-size sphere already overlaps the car at its start, which a sphere cast does
    // not report, and the smaller one has to find the hit.
    const Case cases[] = {
        {"small, over the car", {0, 1, -5}, 1, true},
        {"small, beside the car", {5, 1, -5}, 1, false},
        {"large, starting inside the hit volume", {0, 1, -2.8f}, 6, true},
        {"large, beside the car", {6, 1, -5}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decal.SetPosition(c.position);
        decal.SetRotation(Quaternion::identity());
        decal.localScale = Vector3(c.size, c.size, 17);
        EXPECT_EQ(editor().isOverlapped(), c.over);
    }
    editor().SaveDecal();
    EXPECT_FALSE(editor().isOverlapped()) << "nothing selected";
}

TEST_F(EditorCameraTest, TheTransformHandleTurnsAndScalesWithinTheDecalsBounds) {
    TextureDecal& decal = AddTile();
    struct Case {
        const char* name;
        Vector3 from;
        Vector2 delta;
        Vector3 to;
    };
    // A drag adds 0.0025 per pixel to x and y, so 1000 pixels turn 10 into 12.5. The length over x
    // and y is then 17.68, and 15 / 17.68 = 0.849 brings it back to the bound, giving 8.49.
    const float over = 15.0f / std::sqrt(2.0f * 12.5f * 12.5f);   // the bound over the grown length
    // Here -20 pixels take 0.08 down to 0.03, a length of 0.0424, so the factor is 0.1 / 0.0424 =
    // 2.36 and the size ends at 0.071.
    const float under = 0.1f / std::sqrt(2.0f * 0.03f * 0.03f);
    // The factor also applies to z, which is set to 17 first. A size of zero has no length to
    // scale from, so the last case keeps the old size.
    const Case cases[] = {
        {"inside the bounds z returns to 17", {1, 1, 10}, {100, 0}, {1.25f, 1.25f, 17}},
        {"past the largest", {10, 10, 17}, {1000, 0}, {10 * over, 10 * over, 17 * over}},
        {"below the smallest", {0.08f, 0.08f, 17}, {-20, 0}, {0.08f * under, 0.08f * under, 17 * under}},
        {"to zero length the size stays", {0.25f, 0.25f, 17}, {-100, 0}, {0.25f, 0.25f, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decal.localScale = c.from;
        editor().GizmoTransformDraged(c.delta);
        EXPECT_TRUE(Finite(decal.localScale));
        EXPECT_NEAR(decal.localScale.x, c.to.x, 1e-3f);
        EXPECT_NEAR(decal.localScale.y, c.to.y, 1e-3f);
        EXPECT_NEAR(decal.localScale.z, c.to.z, 1e-2f);
    }
    decal.localRotation = Quaternion::identity();
    editor().GizmoTransformDraged(Vector2(0, 50));
    // Vertical movement turns the decal by 0.2 degrees per pixel: 50 pixels make 10 degrees.
    EXPECT_NEAR(decal.localRotation.eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(scene.rig->DisableRotating, 3.0f);
    // A drag that is not a number must not reach the scale, from which it could not be removed by
    // later drags.
    editor().GizmoTransformDraged(Vector2(std::nanf(""), 0));
    EXPECT_TRUE(Finite(decal.localScale));
}

TEST_F(EditorCameraTest, PinchesAndTheMouseWheelZoomBetweenTheNarrowestAndTheStartingView) {
    const float start = scene.mainCamera->fieldOfView;
    ASSERT_EQ(editor().orginalFOV, start);
    // The second finger rests at x = 900 and the first stays left of it, so a negative step widens
    // the gap and a positive one closes it. The step passed in equals the change of position
    // between frames.
    auto pinch = [](float firstX, float step) {
        engine::Touch a, b;
        a.fingerId = 0;
        a.phase = engine::TouchPhase::Moved;
        a.position = {firstX, 300};
        a.deltaPosition = {step, 0};
        b.fingerId = 1;
        b.phase = engine::TouchPhase::Stationary;
        b.position = {900, 300};
        engine::Input::SetTouches({a, b});
    };
    // Spreading: the first finger moves away from the second.
    for (int i = 0; i < 240; ++i) {
        pinch(500.0f - 20.0f * i, -20.0f);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(editor().targetFOV, editor().MinFOV);
    EXPECT_NEAR(scene.mainCamera->fieldOfView, editor().MinFOV, 1.0f);
    // Pinching together.
    for (int i = 0; i < 240; ++i) {
        pinch(-5000.0f + 20.0f * i, 20.0f);
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(editor().targetFOV, start);
    engine::Input::SetTouches({});

    struct Step {
        float wheel;
        float target;
    };
    // The wheel changes the target by 50 degrees per unit: 0.1 takes 5 off the starting view,
    // while 1.0 and -2.0 run into the two ends.
    for (const Step s : {Step{0.1f, start - 5}, Step{1.0f, editor().MinFOV}, Step{-2.0f, start}}) {
        engine::Input::SetAxis("Mouse ScrollWheel", s.wheel);
        RunFrames(1);
        // The axis is put back to zero after a single frame, because the 240 settling frames below
        // would otherwise go on zooming.
        engine::Input::SetAxis("Mouse ScrollWheel", 0.0f);
        EXPECT_NEAR(editor().targetFOV, std::clamp(s.target, editor().MinFOV, start), 0.5f) << s.wheel;
        RunFrames(240);
    }
    editor().setFOV(1.0f);
    EXPECT_EQ(editor().targetFOV, editor().MinFOV);
    editor().setFOV(500.0f);
    EXPECT_EQ(editor().targetFOV, start);
}

TEST_F(EditorCameraTest, SwitchCameraStepsThroughTheFivePosesAndBackToLeft) {
    const char* const names[] = {"left", "front", "right", "back", "top", "left"};
    const char* const toasts[] = {"CameraLeft", "CameraFront", "CameraRight", "CameraBack", "CameraTop", "CameraLeft"};
    EXPECT_EQ(editor().camMode, ProjectorNGUI::CameraView::Free);
    // Six presses for five poses: the last one has to wrap round to the left view.
    for (int i = 0; i < 6; ++i) {
        editor().SwitchCamera();
        ASSERT_TRUE(editor().camModeTarget) << i;
        EXPECT_EQ(editor().camModeTarget->name(), names[i]);
        EXPECT_EQ(LastToast(), std::string("Messages/") + toasts[i]);
    }
    EXPECT_EQ(editor().camMode, ProjectorNGUI::CameraView::Left);
    // "camPoses" went to the car's centre when editing began.
    EXPECT_EQ(engine::GameObject::Find("camPoses")->transform()->position(), Vector3(0, 1, 0));

    // The chosen pose turns the rig until a handle drag clears it.
    const Quaternion before = scene.rig->transform()->rotation();
    RunFrames(60);
    // A dot product of 0.999 is a turn of about 5 degrees, so the rig must have moved by more than
    // that.
    EXPECT_LT(Quaternion::Dot(before, scene.rig->transform()->rotation()), 0.999f);
    editor().GizmoMoveDrag(Vector2(1, 0));
    EXPECT_FALSE(editor().camModeTarget);
}

TEST_F(EditorCameraTest, APoseFacingStraightDownTakesItsHeadingFromTheUpVector) {
    // A view straight down has no horizontal part, so the heading comes from up instead and points
    // against it: up is +z and the heading is -z.
    editor().setTarget(Vector3(0, 7, 0), Vector3(0, -1, 0), Vector3(0, 0, 1));
    const Vector3 heading = editor().cameraTargetRot * Vector3::forward();
    EXPECT_NEAR(heading.z, -1.0f, 1e-4f);
    EXPECT_NEAR(editor().cameraTargetPos.y, 0.1f, 1e-5f) << "the plane through the origin, raised to the lowest target";

    // Straight down with an up along the same line gives no heading: the rotation stays.
    const Quaternion kept = Quaternion::Euler(0, 30, 0);
    editor().cameraTargetRot = kept;
    editor().setTarget(Vector3(0, 7, 0), Vector3(0, -1, 0), Vector3(0, 1, 0));
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_GT(std::abs(Quaternion::Dot(editor().cameraTargetRot, kept)), 0.99999f);
}

TEST_F(EditorCameraTest, TheCameraTargetStaysInTheCarsBoxAndAboveTheLowestHeight) {
    struct Case {
        const char* name;
        Vector3 p, f;
        Vector3 target;
    };
    const Vector3 home = editor().orginalCameraTargetPos;
    // The view line is cut with the plane through the origin and the point is held to x and z
    // within 1.5 and y from 0 to 2. The first case meets it at (10, -5, 0), which becomes (1.5, 0,
    // 0) and is then raised to 0.1. With the plane behind the camera, the starting target is used.
    const Case cases[] = {
        {"outside the box", {10, -5, -3}, {0, 0, 1}, {1.5f, 0.1f, 0}},
        {"inside the box", {0.5f, 1.5f, -3}, {0, 0, 1}, {0.5f, 1.5f, 0}},
        {"the plane behind", {0, 1, 3}, {0, 0, 1}, {std::clamp(home.x, -1.5f, 1.5f), std::max(std::clamp(home.y, 0.0f, 2.0f), 0.1f), std::clamp(home.z, -1.5f, 1.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor().setTarget(c.p, c.f, Vector3::up());
        EXPECT_NEAR(editor().cameraTargetPos.x, c.target.x, 1e-4f);
        EXPECT_NEAR(editor().cameraTargetPos.y, c.target.y, 1e-4f);
        EXPECT_NEAR(editor().cameraTargetPos.z, c.target.z, 1e-4f);
    }

    // A car with a box of its own is bounded by it from the next visit on.
    auto* own = GameObject::Create("carCollider");
    own->transform()->SetParent(scene.car->transform(), false);
    own->transform()->SetLocalPosition(Vector3(0, 1, 0));
    own->transform()->SetLocalScale(Vector3(1, 2, 1));
    // The box is picked up on entering the editor, so the visit has to end and begin again.
    // Centred on x = 0 and 1 wide, it holds x to 0.5.
    editor().StopEdit();
    RunSeconds(2.0);
    EnterEditor();
    EXPECT_EQ(editor().carCollider.get(), own->transform());
    editor().setTarget(Vector3(10, -5, -3), Vector3(0, 0, 1), Vector3::up());
    EXPECT_NEAR(editor().cameraTargetPos.x, 0.5f, 1e-4f);
}

} // namespace
