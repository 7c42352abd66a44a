/*
 * Checks that the right-to-left row puts each child where the ordinary horizontal row puts it when
 * the children come in the opposite order. Lay builds a row from a Row description, runs a frame
 * so that the layout happens, and returns positions and sizes by child name. The tests compare
 * these with worked numbers or compare the two layouts with each other. Each call builds and
 * destroys its own row, so one case leaves no children behind for the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/RightHorizontalLayoutGroup.h"
#include "support/CanvasFixture.h"

using namespace engine;
using QVStandardExt::HUD::RightHorizontalLayoutGroup;

namespace {

// Minimum, preferred and flexible sizes of one child; -1 leaves a size unset, so a child with
// flexW -1 takes no share of spare width.
struct Sizes {
    float minW, prefW, flexW, minH, prefH, flexH;
};

struct Row {
    float width = 500, height = 100;
    RectOffset padding;
    float spacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool expandW = false, expandH = false;
    Sizes a{-1, 100, -1, -1, 30, -1}, b{-1, 100, -1, -1, 30, -1}, c{-1, 100, -1, -1, 30, -1};
};

struct Placed {
    Vector2 pos, size;
};

class ReversedLayoutTest : public CanvasFixture {
protected:
    // Sizes are chosen by the child's name and not by its place in order, so the same child keeps
    // its sizes when the order is turned round.
    template <class G>
    std::map<std::string, Placed> Lay(const Row& row, const std::vector<std::string>& order) {
        auto* rt = AddRect("Row", {row.width, row.height});
        auto* g = rt->gameObject()->AddComponent<G>();
        g->SetPadding(row.padding);
        g->SetSpacing(row.spacing);
        g->SetChildAlignment(row.alignment);
        g->SetChildForceExpandWidth(row.expandW);
        g->SetChildForceExpandHeight(row.expandH);
        std::map<std::string, RectTransform*> kids;
        for (const auto& name : order) {
            // Children start at 1 by 1, so a larger size in the result comes from the layout.
            auto* child = AddRect(name, {1, 1}, {}, rt->gameObject());
            const Sizes& s = name == "A" ? row.a : name == "B" ? row.b : row.c;
            auto* e = child->gameObject()->AddComponent<LayoutElement>();
            e->SetMinWidth(s.minW);
            e->SetPreferredWidth(s.prefW);
            e->SetFlexibleWidth(s.flexW);
            e->SetMinHeight(s.minH);
            e->SetPreferredHeight(s.prefH);
            e->SetFlexibleHeight(s.flexH);
            kids[name] = child;
        }
        RunFrames(1);
        std::map<std::string, Placed> out;
        // Positions are copied out before the row is destroyed, because the pointers in kids die
        // with it.
        for (auto& [name, child] : kids) out[name] = {child->anchoredPosition, child->sizeDelta};
        DestroyImmediate(rt->gameObject());
        return out;
    }
    // Takes the pivot to be the child's middle: position 50 with width 100 gives a left edge of 0.
    static float Left(const Placed& p) { return p.pos.x - p.size.x * 0.5f; }
};

// Three children of 100 and two gaps of 10 take 320. From the left edge the last child comes
// first: C at 0, B at 0 + 100 + 10 = 110, A at 220.
TEST_F(ReversedLayoutTest, RowOfThreeAsTheReversedCasesSay) {
    Row row;
    row.spacing = 10;
    auto placed = Lay<RightHorizontalLayoutGroup>(row, {"A", "B", "C"});
    EXPECT_FLOAT_EQ(Left(placed["C"]), 0);
    EXPECT_FLOAT_EQ(Left(placed["B"]), 110);
    EXPECT_FLOAT_EQ(Left(placed["A"]), 220);

    // The row is 500 wide and its content 320, so right alignment moves the whole group by 180.
    row.alignment = TextAnchor::UpperRight;
    placed = Lay<RightHorizontalLayoutGroup>(row, {"A", "B", "C"});
    EXPECT_FLOAT_EQ(Left(placed["C"]), 180);
    EXPECT_FLOAT_EQ(Left(placed["B"]), 290);
    EXPECT_FLOAT_EQ(Left(placed["A"]), 400);

    row.alignment = TextAnchor::UpperLeft;
    // The spare 180 is split into 60 for each child, giving widths of 160 and steps of 170.
    row.expandW = true;
    placed = Lay<RightHorizontalLayoutGroup>(row, {"A", "B", "C"});
    for (const char* n : {"A", "B", "C"}) EXPECT_FLOAT_EQ(placed[n].size.x, 160);
    EXPECT_FLOAT_EQ(Left(placed["C"]), 0);
    EXPECT_FLOAT_EQ(Left(placed["B"]), 170);
    EXPECT_FLOAT_EQ(Left(placed["A"]), 340);
}

TEST_F(ReversedLayoutTest, EmptyGroupReportsItsPadding) {
    auto* rt = AddRect("Row", {300, 50});
    auto* g = rt->gameObject()->AddComponent<RightHorizontalLayoutGroup>();
    g->SetPadding({7, 5, 2, 3});
    RunFrames(1);
    // Axis 0 is horizontal, so with no children the left and right padding are all that counts: 7
    // + 5 = 12.
    EXPECT_FLOAT_EQ(g->GetTotalMinSize(0), 12);
    EXPECT_FLOAT_EQ(g->GetTotalPreferredSize(0), 12);
}

TEST_F(ReversedLayoutTest, PlacesEachChildWhereTheForwardRowPlacesTheReversedOrder) {
    std::vector<std::pair<std::string, Row>> cases;
    for (int a = 0; a < 9; ++a) {
        Row r;
        r.alignment = static_cast<TextAnchor>(a);
        // The four sides differ, so a layout that swapped left and right while reversing would
        // miss the forward positions.
        r.padding = {4, 9, 3, 6};
        r.spacing = 7;
        cases.emplace_back("alignment " + std::to_string(a), r);
    }
    Row expand;
    expand.expandW = expand.expandH = true;
    expand.spacing = 5;
    cases.emplace_back("force expand both ways", expand);
    Row mix;
    mix.a = {40, 120, 1, 10, 40, -1};
    mix.b = {20, 60, -1, 5, 80, 2};
    mix.c = {30, 30, 3, -1, 20, -1};
    // The minimum widths and gaps add up to 40 + 20 + 30 + 12 = 102, the preferred ones to 120 +
    // 60 + 30 + 12 = 222. So 60 is below the minimum, 150 lies between the two, and 400 leaves 178
    // for the flexible widths 1 and 3.
    for (float width : {60.0f, 150.0f, 400.0f}) {
        Row r = mix;
        r.width = width;
        r.spacing = 6;
        r.alignment = TextAnchor::MiddleCenter;
        cases.emplace_back("mix width " + std::to_string(width), r);
    }
    Row noFlex = mix;
    // With no flexible width left, the row must settle the 68 it has above the minimum of 102 from
    // the preferred sizes alone.
    noFlex.a.flexW = noFlex.c.flexW = -1;
    noFlex.width = 170;   // between the minimum and the preferred total
    noFlex.alignment = TextAnchor::LowerRight;
    cases.emplace_back("between min and preferred", noFlex);

    for (const auto& [name, row] : cases) {
        SCOPED_TRACE(name);
        auto reversed = Lay<RightHorizontalLayoutGroup>(row, {"A", "B", "C"});
        auto forward = Lay<HorizontalLayoutGroup>(row, {"C", "B", "A"});
        for (const char* n : {"A", "B", "C"}) {
            EXPECT_NEAR(reversed[n].pos.x, forward[n].pos.x, 1e-3) << n;
            EXPECT_NEAR(reversed[n].pos.y, forward[n].pos.y, 1e-3) << n;
            EXPECT_NEAR(reversed[n].size.x, forward[n].size.x, 1e-3) << n;
            EXPECT_NEAR(reversed[n].size.y, forward[n].size.y, 1e-3) << n;
        }
    }
}

} // namespace
