/*
 * Checks the widget registry, UIGrid, UITable and UISlicedSprite against positions and edges
 * worked out by hand. Each test gets a new uitest::Scene from SetUp and hangs its objects under
 * that scene's root. The layout components move children when Reposition is called, and the grid
 * also when its flag is seen during a frame. The sliced sprite is different: its vertices are read
 * after RunFrames, because a frame has to fill them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UIWidget.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

class UiLayoutTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the Scene constructor already creates game objects
        // and adds components.
        EngineFixture::SetUp();
        ui = std::make_unique<uitest::Scene>();
    }
    std::unique_ptr<uitest::Scene> ui;
};

// A widget that counts its updates and may destroy another widget's object during one.
class CountingWidget : public UIWidget {
public:
    int updates = 0;
    GameObject* victim = nullptr;

protected:
    void OnUpdate() override {
        ++updates;
        // The destruction happens while the frame's pass over the widgets is still running.
        // Clearing the pointer afterwards keeps a later update from destroying the same object
        // twice.
        if (victim) DestroyImmediate(victim);
        victim = nullptr;
    }
};

TEST_F(UiLayoutTest, AWidgetDestroyedByAnEarlierOnesUpdateIsNotUpdated) {
    // The test relies on widgets updating in creation order: the victim's turn then falls between
    // first and last, so its removal leaves a gap just ahead of last.
    auto* first = uitest::Scene::Child(ui->root, "first", {0, 0, 0}, {1, 1, 1})->AddComponent<CountingWidget>();
    GameObject* victimGo = uitest::Scene::Child(ui->root, "victim", {0, 0, 0}, {1, 1, 1});
    auto* victim = victimGo->AddComponent<CountingWidget>();
    auto* last = uitest::Scene::Child(ui->root, "last", {0, 0, 0}, {1, 1, 1})->AddComponent<CountingWidget>();
    RunFrames(1);
    ASSERT_EQ(victim->updates, 1);
    const int lastBefore = last->updates;
    first->victim = victimGo;   // gone before its turn in the next frame
    RunFrames(1);
    // Exactly one more update shows that the pass neither skipped nor repeated the widget behind
    // the removed one.
    EXPECT_EQ(last->updates, lastBefore + 1);
    // The pointer serves here just as a value to search for. The object behind it is gone, so its
    // update count can no longer be read.
    EXPECT_EQ(std::find(UIWidget::All().begin(), UIWidget::All().end(), static_cast<UIWidget*>(victim)), UIWidget::All().end());
    RunFrames(1);
    EXPECT_EQ(last->updates, lastBefore + 2);
}

TEST_F(UiLayoutTest, GridPlacesChildrenInCellsRowByRow) {
    auto* gridGo = uitest::Scene::Child(ui->root, "Grid", {0, 0, 0}, {1, 1, 1});
    auto* grid = gridGo->AddComponent<UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    grid->sorted = true;
    std::vector<GameObject*> kids;
    // The names are out of order so that sorting has to do the work. The odd start (7, 7, 3) shows
    // two things: z is kept by the layout, and a hidden child is not moved at all.
    for (const char* n : {"e", "b", "d", "a", "c", "x"}) kids.push_back(uitest::Scene::Child(gridGo, n, {7, 7, 3}, {1, 1, 1}));
    kids.back()->SetActive(false);   // "x" takes no cell
    grid->Reposition();
    auto pos = [&](const char* n) { return gridGo->transform()->Find(n)->localPosition(); };
    EXPECT_EQ(pos("a"), Vector3(0, 0, 3));
    EXPECT_EQ(pos("b"), Vector3(100, 0, 3));
    EXPECT_EQ(pos("c"), Vector3(0, -50, 3));
    // "d" is fourth by name, index 3. With two per line that is column 1, row 1, so x = 1 * 100
    // and y = -1 * 50; rows go downwards.
    EXPECT_EQ(pos("d"), Vector3(100, -50, 3));
    EXPECT_EQ(pos("e"), Vector3(0, -100, 3));
    EXPECT_EQ(pos("x"), Vector3(7, 7, 3));

    // With Vertical, maxPerLine counts down a column instead: "b" (index 1) goes below "a", and
    // "c" (index 2) starts the second column at x = 100.
    grid->arrangement = UIGrid::Arrangement::Vertical;
    grid->repositionNow = true;
    RunFrames(1);
    EXPECT_FALSE(grid->repositionNow);
    EXPECT_EQ(pos("b"), Vector3(0, -50, 3));
    EXPECT_EQ(pos("c"), Vector3(100, 0, 3));
}

TEST_F(UiLayoutTest, TableSizesColumnsAndRowsByTheirLargestChild) {
    auto* tableGo = uitest::Scene::Child(ui->root, "Table", {0, 0, 0}, {1, 1, 1});
    auto* table = tableGo->AddComponent<UITable>();
    table->columns = 2;
    table->padding = Vector2(5, 5);
    auto add = [&](const char* n, Vector2 size) {
        auto* cell = uitest::Scene::Child(tableGo, n, {0, 0, 0}, {1, 1, 1});
        // The size becomes the widget's scale. A top-left pivot makes it reach right and down from
        // the cell's origin, so the expected positions are simply the padded corners.
        uitest::Scene::Button(cell, std::string(n) + "W", {0, 0, 0}, size, 0, false)->SetPivot(UIWidget::Pivot::TopLeft);
        return cell;
    };
    GameObject* a = add("A", {100, 40});
    GameObject* b = add("B", {60, 80});
    GameObject* c = add("C", {50, 20});
    table->Reposition();
    EXPECT_EQ(a->transform()->localPosition(), Vector3(5, -5, 0));
    // Column 0 is as wide as A plus padding on both sides, 100 + 10 = 110, so B starts at 110 + 5.
    // Row 0 is as tall as B, 80 + 10 = 90, which puts C at -(90 + 5).
    EXPECT_EQ(b->transform()->localPosition(), Vector3(115, -5, 0));
    EXPECT_EQ(c->transform()->localPosition(), Vector3(5, -95, 0));

    table->direction = UITable::Direction::Up;
    table->Reposition();
    // Going up, each child's bounds start above its cell's bottom corner.
    EXPECT_EQ(a->transform()->localPosition(), Vector3(5, 45, 0));
    // Row 0 still takes 90, so C's bottom edge is at 95 and its top-left origin 20 higher, at 115.
    // In the same way A gets 5 + 40 = 45.
    EXPECT_EQ(c->transform()->localPosition(), Vector3(5, 115, 0));
}

class UiSlicedTest : public UiLayoutTest {
protected:
    // Builds a one-sprite atlas in memory and a sprite whose pixel size is held in the transform's
    // scale. The vertices are therefore in units of that scale, and Edges needs the same scale to
    // turn them back into pixels.
    UISlicedSprite* MakeSliced(Vector2 size) {
        auto tex = std::make_shared<Texture2D>(32, 32);
        auto atlas = std::make_shared<UIAtlas>();
        atlas->spriteMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
        atlas->spriteMaterial->SetMainTexture(tex);
        UIAtlas::Sprite s;
        s.name = "frame";
        s.outer = Rect(0, 0, 32, 32);
        s.inner = Rect(8, 6, 16, 20);   // left 8, right 8, top 6, bottom 6 pixels
        atlas->spriteList.push_back(s);
        auto* go = uitest::Scene::Child(ui->root, "Sliced", {0, 0, 0}, {size.x, size.y, 1});
        auto* sprite = go->AddComponent<UISlicedSprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName("frame");
        // With this pivot x runs from 0 to the width and y from minus the height to 0, which the
        // expected edge lists assume.
        sprite->SetPivot(UIWidget::Pivot::TopLeft);
        return sprite;
    }
    static std::vector<float> Edges(const UIWidget& w, bool x, float scale) {
        std::set<float> e;
        // Rounding to a thousandth of a pixel merges corners that differ by float error alone, and
        // the set sorts them, so the result can be compared with an ascending list.
        for (auto& v : w.geometryVerts()) e.insert(std::round((x ? v.x : v.y) * scale * 1000.0f) / 1000.0f);
        return {e.begin(), e.end()};
    }
};

TEST_F(UiSlicedTest, StretchedSlicedSpriteKeepsItsBorderPixels) {
    UISlicedSprite* s = MakeSliced({200, 100});
    RunFrames(1);
    // Three columns by three rows of quads, with four vertices each.
    EXPECT_EQ(s->geometryVerts().size(), 9u * 4u);
    EXPECT_EQ(Edges(*s, true, 200.0f), (std::vector<float>{0, 8, 192, 200}));
    EXPECT_EQ(Edges(*s, false, 100.0f), (std::vector<float>{-100, -94, -6, 0}));
    // The corners show the picture's corners; the centre stretches its middle.
    const auto& uv = s->geometryUVs();
    EXPECT_FLOAT_EQ(uv[3].x, 0.0f);         // first quad's top-left
    EXPECT_FLOAT_EQ(uv[3].y, 1.0f);
    // Vertex 0 is on the quad's right side, where the 8 pixel left border of the 32 pixel picture
    // ends: u = 0.25.
    EXPECT_FLOAT_EQ(uv[0].x, 8.0f / 32.0f);

    // A change of scale alone has to rebuild the vertices. An 8 pixel border is 8 / 200 = 0.04 of
    // the old width but 8 / 400 = 0.02 of the new one.
    s->transform()->SetLocalScale(Vector3(400, 300, 1));
    RunFrames(1);
    EXPECT_EQ(Edges(*s, true, 400.0f), (std::vector<float>{0, 8, 392, 400}));

    s->SetFillCenter(false);
    RunFrames(1);
    EXPECT_EQ(s->geometryVerts().size(), 8u * 4u);
}

TEST_F(UiSlicedTest, SlicedSpriteSmallerThanItsBordersShrinksThemEvenly) {
    UISlicedSprite* s = MakeSliced({8, 100});
    RunFrames(1);
    // The borders want 8 + 8 = 16 pixels and the sprite has 8, so each is halved to 4. Both inner
    // edges then meet at 4 and appear once in the set.
    EXPECT_EQ(Edges(*s, true, 8.0f), (std::vector<float>{0, 4, 8}));
}

} // namespace
