// The endless row: measures, wrapping items past the camera, shifting camera and items back
// towards the start, rows too short to measure, and a row dragged through the toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDraggableCamera.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/EndLessList.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Builds a row and a camera, lets the test move the camera, and reads the positions after a frame.
// The helpers use rowGo and camera unchecked, so Make, or a test that sets both itself, has to run
// first.
class EndlessRow : public ChooserFixture {
protected:
    // Items at the given world x (a false in `active` hides one), a camera at camX; the list
    // configured while off, then on.
    EndLessList* Make(const std::vector<float>& xs, float camX, bool moveInPlace, bool ignoreInActive = false,
                      const std::vector<bool>& active = {}) {
        auto* camGo = GameObject::Create("RowCamera");
        camGo->transform()->SetPosition(Vector3(camX, 0, 0));
        camGo->AddComponent<engine::Camera>();
        auto* drag = camGo->AddComponent<engine::UIDraggableCamera>();
        // With no drag effect and no bounds the draggable camera adds no motion of its own, so the
        // position comes from the test or from the list.
        drag->dragEffect = engine::UIDraggableCamera::DragEffect::None;
        drag->restrictWithinBounds = false;
        camera = camGo->transform();
        rowGo = GameObject::Create("Row");
        // Off while the items and fields are added, so the list starts with the complete row.
        rowGo->SetActive(false);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            auto* item = GameObject::Create("Item");
            item->transform()->SetParent(rowGo->transform(), false);
            item->transform()->SetPosition(Vector3(xs[i], 0, 0));
            // The active list may be shorter than xs; items past its end stay visible.
            if (i < active.size() && !active[i]) item->SetActive(false);
        }
        row = rowGo->AddComponent<EndLessList>();
        row->draggableCamera = drag;
        row->moveInPlace = moveInPlace;
        row->ignoreInActive = ignoreInActive;
        rowGo->SetActive(true);
        // The list measures the row and notes the camera's start in this frame, so it has to pass
        // before a test moves the camera.
        RunFrames(1);
        return row;
    }
    // In child order, not sorted by position, so an index keeps naming the same item after it has
    // wrapped. Hidden items are included.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (auto* t : rowGo->transform()->children()) xs.push_back(t->position().x);
        return xs;
    }
    float CamX() const { return camera->position().x; }
    void MoveCamera(float x) { camera->SetPosition(Vector3(x, 0, 0)); }

    GameObject* rowGo = nullptr;
    EndLessList* row = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(EndlessRow, FiveItemsTenApartMeasureAndAnItemFarBehindJumpsAhead) {
    Make({0, 10, 20, 30, 40}, 20, false);
    // The border is the distance from the first item to the last, 40. The radius adds one spacing,
    // 40 * 5 / 4 = 50, and is the length an item jumps when it wraps.
    EXPECT_EQ(row->maxBorder, Vector3(40, 0, 0));
    EXPECT_EQ(row->maxRadius, Vector3(50, 0, 0));
    EXPECT_EQ(row->cameraInitPosition, Vector3(20, 0, 0));
    EXPECT_EQ(Xs(), (std::vector<float>{0, 10, 20, 30, 40})) << "nothing is farther than the border";
    MoveCamera(45);
    RunFrames(1);
    // Item 0 is 45 from the camera, more than 40, and jumps by 50. The item at 10 is only 35 away
    // and stays.
    EXPECT_EQ(Xs(), (std::vector<float>{50, 10, 20, 30, 40}));
    MoveCamera(-30);   // the other way: the far items come back behind
    RunFrames(1);
    // Seen from -30 the items are 80, 40, 50, 60 and 70 away. The one at exactly 40 stays, since
    // only a greater distance wraps; the others move back by 50.
    EXPECT_EQ(Xs(), (std::vector<float>{0, 10, -30, -20, -10}));
}

TEST_F(EndlessRow, MovingInPlaceShiftsCameraAndItemsBackByHalfTheRowUntilNear) {
    Make({0, 10, 20, 30, 40}, 20, true);
    MoveCamera(80);   // 60 from its start, r = 25
    std::vector<float> seen;
    RunFrames(1);
    // Half the radius is 25. The camera goes from 80 to 55, still 35 from its start, and then to
    // 30, only 10 away, where the shifting ends.
    EXPECT_FLOAT_EQ(CamX(), 30.0f) << "back by 25 twice";
    // What the camera sees did not change: the wrapped row, relative to the camera.
    for (float x : Xs()) seen.push_back(x - CamX());
    // Around the camera at 80 the first four items wrap by 50, to 50, 60, 70 and 80, while the one
    // at 40 stays. The shift moves camera and items together, so these offsets survive it.
    EXPECT_EQ(seen, (std::vector<float>{-30, -20, -10, 0, -40}));
    EXPECT_EQ(debugLog->Errors(), 0);
}

TEST_F(EndlessRow, HiddenItemsNeitherCountNorMove) {
    Make({0, 10, 20, 30, 40}, 20, false, true, {true, true, false, true, true});
    // Four items count, at 0, 10, 30 and 40, so the radius is 40 * 4 / 3, about 53.3. The gap left
    // by the hidden one is spread over the average spacing.
    EXPECT_FLOAT_EQ(row->maxRadius.x, 4.0f * 40.0f / 3.0f);
    MoveCamera(60);
    RunFrames(1);
    const auto xs = Xs();
    EXPECT_FLOAT_EQ(xs[2], 20.0f) << "the hidden item stays";
    EXPECT_GT(xs[0], 40.0f) << "the first counted item wrapped";
}

TEST_F(EndlessRow, BelowTwoCountedItemsNothingWrapsOrShiftsAndNoNaNAppears) {
    struct Case {
        std::vector<float> xs;
        std::vector<bool> active;
    };
    // One item; two items with one hidden; two items, both hidden. With a single counted item the
    // average spacing would divide by zero, which is where a NaN could come from.
    for (const Case& c : {Case{{5}, {}}, Case{{5, 15}, {true, false}}, Case{{5, 15}, {false, false}}}) {
        Make(c.xs, 0, true, true, c.active);
        // Far enough to force wrapping and shifting in any row that had measures.
        MoveCamera(500);
        RunFrames(2);
        EXPECT_FLOAT_EQ(CamX(), 500.0f) << c.xs.size();
        EXPECT_FLOAT_EQ(Xs()[0], 5.0f);
        EXPECT_EQ(row->maxRadius, Vector3(0, 0, 0)) << "the measures stay as they were";
        EXPECT_EQ(row->maxBorder, Vector3(0, 0, 0));
        for (float x : Xs()) EXPECT_FALSE(std::isnan(x));
        // Make overwrites rowGo and camera, so each pass has to remove its own objects or they
        // would stay in the scene.
        engine::DestroyImmediate(rowGo);
        engine::DestroyImmediate(camera->gameObject());
    }
    // A row without items at all.
    Make({}, 0, true);
    MoveCamera(100);
    RunFrames(1);
    EXPECT_FLOAT_EQ(CamX(), 100.0f);
    EXPECT_EQ(debugLog->Errors(), 0) << debugLog->Last();
}

TEST_F(EndlessRow, AZeroLengthRowLogsZeroLengthAndStopsShifting) {
    // Three items in one spot give a border and radius of zero. Shifting by half of zero would not
    // bring the camera nearer however often it was repeated, so the list has to give up and log
    // instead of looping.
    Make({5, 5, 5}, 0, true);
    MoveCamera(30);
    RunFrames(1);
    EXPECT_TRUE(debugLog->Has("zero length")) << debugLog->Last();
    EXPECT_FLOAT_EQ(CamX(), 30.0f);
    EXPECT_EQ(Xs(), (std::vector<float>{5, 5, 5}));
}

TEST_F(EndlessRow, ARowDraggedThroughTheToolkitStaysEndlessAndNearItsStart) {
    // The row and a drag surface under the interface root; the camera is the UI camera.
    auto* drag = ui->camera->gameObject()->AddComponent<engine::UIDraggableCamera>();
    drag->dragEffect = engine::UIDraggableCamera::DragEffect::None;
    drag->restrictWithinBounds = false;
    // As large as the 1280 by 720 view, so the finger stays on the surface for the whole sweep.
    auto* surface = uitest::Scene::Button(ui->root, "Surface", {0, 0, 0}, {1280, 720}, 0)->gameObject();
    surface->AddComponent<engine::UIDragCamera>()->draggableCamera = drag;
    rowGo = uitest::Scene::Child(ui->root, "Row", {0, 0, 0}, {1, 1, 1});
    rowGo->SetActive(false);
    // Items sit at -200 to 200 in steps of 100, in the interface root's units.
    for (int i = 0; i < 5; ++i) uitest::Scene::Child(rowGo, "Item", {100.0f * static_cast<float>(i) - 200.0f, 0, 0}, {1, 1, 1});
    row = rowGo->AddComponent<EndLessList>();
    row->draggableCamera = drag;
    rowGo->SetActive(true);
    RunFrames(1);
    camera = ui->camera->transform();
    // Read after the first frame and before any touch, so it matches the start the list measured
    // from.
    const Vector3 start = camera->position();
    // Taken from world positions, because the items are placed in the root's local units and the
    // checks below work in world units.
    const float spacing = rowGo->transform()->children()[1]->position().x - rowGo->transform()->children()[0]->position().x;
    const std::vector<float> before = Xs();

    // The finger sweeps 1000 pixels to the left in steps: the view moves right.
    float x = 1100.0f;
    engine::Input::SetTouches({uitest::MakeTouch(x, 360, engine::TouchPhase::Began)});
    RunFrames(1);
    // Twenty steps of 50 pixels, from x 1100 down to 100, with a frame after each so the list can
    // wrap and shift during the drag.
    for (int i = 0; i < 20; ++i) {
        x -= 50.0f;
        engine::Input::SetTouches({uitest::MakeTouch(x, 360, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    engine::Input::SetTouches({uitest::MakeTouch(x, 360, engine::TouchPhase::Ended)});
    RunFrames(1);
    engine::Input::SetTouches({});
    RunFrames(1);

    EXPECT_NE(Xs(), before) << "the drag moved the view and the row followed";
    // The same limit as in the shifting test: at most half the radius from the start, plus a
    // little for rounding.
    EXPECT_LE(Vector3::Distance(camera->position(), start), row->maxRadius.magnitude() * 0.5f + 1e-4f);
    std::vector<float> xs = Xs();
    // Wrapping changes which child is leftmost, so the gaps can only be compared after sorting.
    // Equal gaps mean that no item was lost, doubled up or left behind.
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], spacing, 1e-4f) << "the row stays whole";
    // Together with the next line: the camera still has items on both sides.
    EXPECT_LE(xs.front(), camera->position().x);
    EXPECT_GE(xs.back(), camera->position().x);
    EXPECT_GT(row->maxRadius.x, 0.0f);
}

} // namespace
