/*
 * Checks where rects end up, first from their anchors and then under horizontal layout groups. A
 * test builds the objects, runs a frame so that placement and layout take place, and then reads
 * world rects, anchored positions or sizes. After a change it runs another frame before reading
 * again. The expected numbers follow from an 800 by 600 screen whose centre is (400, 300), and
 * from sums of child widths, spacing and padding.
 */
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "support/CanvasFixture.h"

using namespace engine;

namespace {

// Counts the calls of the size hook, so that a test can tell one resize from a hook that fires
// every frame.
class SizeCounter : public Behaviour, public RectSizeHandler {
public:
    int calls = 0;
    void OnRectSizeChanged() override { ++calls; }
};

class CanvasPlacementTest : public CanvasFixture {};

TEST_F(CanvasPlacementTest, AnchorsFollowTheScreenAndSizeHooksReachOnlyResizedRects) {
    auto* stretched = AddStretched("Stretched", 10.0f);
    auto* fixed = AddRect("Fixed", {100, 50}, {20, 0});
    auto* stretchedHook = stretched->gameObject()->AddComponent<SizeCounter>();
    auto* fixedHook = fixed->gameObject()->AddComponent<SizeCounter>();
    RunFrames(2);

    // A margin of 10 on the 800 by 600 screen gives 10..790 across and 10..590 up.
    Rect s = WorldRect(stretched);
    EXPECT_FLOAT_EQ(s.xMin(), 10.0f);
    EXPECT_FLOAT_EQ(s.yMin(), 10.0f);
    EXPECT_FLOAT_EQ(s.xMax(), 790.0f);
    EXPECT_FLOAT_EQ(s.yMax(), 590.0f);
    EXPECT_EQ(WorldRect(fixed).center(), Vector2(420.0f, 300.0f));
    EXPECT_EQ(stretchedHook->calls, 0);   // not on the first pass

    Screen::SetSize(1024, 768);
    RunFrames(1);
    s = WorldRect(stretched);
    EXPECT_FLOAT_EQ(s.xMax(), 1014.0f);
    EXPECT_FLOAT_EQ(s.yMax(), 758.0f);
    // The offset of 20 from the centre stays: 1024 / 2 + 20 = 532, and 768 / 2 = 384.
    EXPECT_EQ(WorldRect(fixed).center(), Vector2(532.0f, 384.0f));
    // Two more frames at an unchanged size: the count must stay at one call for the one resize.
    RunFrames(2);
    EXPECT_EQ(stretchedHook->calls, 1);
    EXPECT_EQ(fixedHook->calls, 0);
}

TEST_F(CanvasPlacementTest, WrittenLocalPositionMovesAnchoredPosition) {
    auto* rt = AddRect("Moved", {10, 10}, {20, 0});
    RunFrames(1);
    Vector3 p = rt->transform()->localPosition();
    // The write is relative to the current local position, so the same change must show up in the
    // anchored position: 20 + 5 = 25 and 0 - 7 = -7.
    rt->transform()->SetLocalPosition(Vector3(p.x + 5.0f, p.y - 7.0f, p.z));
    RunFrames(1);
    EXPECT_EQ(rt->anchoredPosition, Vector2(25.0f, -7.0f));
    EXPECT_EQ(WorldRect(rt).center(), Vector2(425.0f, 293.0f));
}

TEST_F(CanvasPlacementTest, NestedCanvasIsPlacedLikeAnyRect) {
    auto* inner = AddRect("Inner", {200, 100}, {50, 0});
    inner->gameObject()->AddComponent<Canvas>();
    auto* child = AddRect("Child", {20, 20}, {}, inner->gameObject());
    RunFrames(1);
    // The nested canvas keeps its own width of 200 instead of taking the screen's, and its child
    // is centred on it at 400 + 50 = 450.
    EXPECT_EQ(WorldRect(inner).width, 200.0f);
    EXPECT_EQ(WorldRect(child).center(), Vector2(450.0f, 300.0f));
}

// Left edge of a laid-out child, from its group's left edge.
float LeftOf(const RectTransform* child) { return child->anchoredPosition.x - child->sizeDelta.x * child->pivot.x; }

// The tests pass -1 for the widths they leave unset, so those add nothing to the expected sums.
LayoutElement* Element(RectTransform* rt, float minW, float prefW, float flexW) {
    auto* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->SetMinWidth(minW);
    e->SetPreferredWidth(prefW);
    e->SetFlexibleWidth(flexW);
    return e;
}

TEST_F(CanvasPlacementTest, HorizontalGroupSkipsInactiveAndIgnoringChildrenAndPlacesLateChildrenBeforeDrawing) {
    auto* row = AddRect("Row", {500, 40});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion the children stay at their preferred widths and the rest of the row
    // remains empty, so the expected edges are plain sums.
    group->SetChildForceExpandWidth(false);
    group->SetSpacing(10);
    auto* a = AddRect("A", {1, 1}, {}, row->gameObject());
    auto* off = AddRect("Off", {1, 1}, {}, row->gameObject());
    auto* ignored = AddRect("Ignored", {1, 1}, {}, row->gameObject());
    auto* b = AddRect("B", {1, 1}, {}, row->gameObject());
    // The two children to be skipped get a width as well. If they were counted, B would start at
    // 330 instead of 110.
    for (auto* rt : {a, off, ignored, b}) Element(rt, -1, 100, -1);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    off->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(LeftOf(a), 0.0f);
    EXPECT_FLOAT_EQ(LeftOf(b), 110.0f);
    // Two children of 100 and one gap of 10; the axis argument 0 stands for the width.
    EXPECT_FLOAT_EQ(group->GetTotalPreferredSize(0), 210.0f);

    // Added during a frame: placed by that frame's pass.
    auto* c = AddRect("C", {1, 1}, {}, row->gameObject());
    Element(c, -1, 50, -1);
    RunFrames(1);
    // A, a gap, B and another gap come first: 100 + 10 + 100 + 10 = 220.
    EXPECT_FLOAT_EQ(LeftOf(c), 220.0f);
    EXPECT_FLOAT_EQ(c->sizeDelta.x, 50.0f);
}

// The changes build on one another, so each expected edge depends on all the steps before it, and
// a step cannot be moved or removed alone.
TEST_F(CanvasPlacementTest, GroupIsLaidOutAgainAfterEveryKindOfChange) {
    auto* row = AddRect("Row", {500, 40});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    auto* a = AddRect("A", {1, 1}, {}, row->gameObject());
    auto* b = AddRect("B", {1, 1}, {}, row->gameObject());
    auto* ea = Element(a, -1, 100, -1);
    Element(b, -1, 50, -1);
    RunFrames(1);
    ASSERT_FLOAT_EQ(LeftOf(b), 100.0f);

    group->SetSpacing(10);                  // a setter of the group
    RunFrames(1);
    EXPECT_FLOAT_EQ(LeftOf(b), 110.0f);
    ea->SetPreferredWidth(70);              // a child's element
    RunFrames(1);
    // A is now 70 wide and the gap of 10 set above still applies.
    EXPECT_FLOAT_EQ(LeftOf(b), 80.0f);
    b->transform()->SetAsFirstSibling();    // order
    RunFrames(1);
    EXPECT_FLOAT_EQ(LeftOf(b), 0.0f);
    // B comes first with its width of 50, then the gap of 10.
    EXPECT_FLOAT_EQ(LeftOf(a), 60.0f);
    b->gameObject()->SetActive(false);      // activation
    RunFrames(1);
    // The hidden B takes neither width nor gap, so A moves to the left edge.
    EXPECT_FLOAT_EQ(LeftOf(a), 0.0f);
    group->SetChildAlignment(TextAnchor::UpperRight);
    row->sizeDelta.x = 300;                 // its own size
    RunFrames(1);
    // Right alignment in the narrower row: 300 - 70 = 230.
    EXPECT_FLOAT_EQ(LeftOf(a), 230.0f);
    a->anchoredPosition.x = -999;           // moved by hand: kept until something changes
    RunFrames(1);
    EXPECT_FLOAT_EQ(a->anchoredPosition.x, -999.0f);
}

TEST_F(CanvasPlacementTest, NestedGroupReportsItsTotals) {
    auto* row = AddRect("Row", {600, 40});
    auto* outer = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    outer->SetChildForceExpandWidth(false);
    auto* inner = AddRect("Inner", {1, 1}, {}, row->gameObject());
    auto* innerGroup = inner->gameObject()->AddComponent<HorizontalLayoutGroup>();
    innerGroup->SetChildForceExpandWidth(false);
    // The padding takes 5 on the left and 5 on the right, so it adds 10 to both width totals.
    innerGroup->SetPadding({5, 5, 0, 0});
    innerGroup->SetSpacing(4);
    Element(AddRect("X", {1, 1}, {}, inner->gameObject()), 20, 30, -1);
    Element(AddRect("Y", {1, 1}, {}, inner->gameObject()), 10, 40, -1);
    auto* after = AddRect("After", {1, 1}, {}, row->gameObject());
    Element(after, -1, 10, -1);
    RunFrames(1);
    // Minimum: 10 padding + 20 + 4 + 10 = 44. Preferred, on the next line: 10 padding + 30 + 4 +
    // 40 = 84.
    EXPECT_FLOAT_EQ(innerGroup->GetTotalMinSize(0), 44.0f);
    EXPECT_FLOAT_EQ(innerGroup->GetTotalPreferredSize(0), 84.0f);
    // The outer group uses the inner group's preferred total as that child's width, and a single
    // frame is enough to settle both levels. The outer group has no spacing, so the next child
    // starts at 84.
    EXPECT_FLOAT_EQ(inner->sizeDelta.x, 84.0f);
    EXPECT_FLOAT_EQ(LeftOf(after), 84.0f);
}

} // namespace
