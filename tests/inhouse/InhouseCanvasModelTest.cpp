/*
 * Checks the canvas elements by drawing them and reading pixels back, and by feeding mouse and
 * keyboard input one frame at a time. Elements are placed relative to the centre of the screen
 * while pixels and the mouse count from a corner, so position (-200, 0) is read at pixel (200,
 * 300).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Input.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasInputField.h"
#include "engine/canvas/CanvasRawImage.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture2D.h"
#include "inhouse/UIUtil.h"
#include "InhouseUiFixture.h"

using namespace engine;

namespace {

class InhouseCanvasModelTest : public InhouseUiFixture {
protected:
    // A 4 x 2 texture: left half red, right half blue.
    static std::shared_ptr<Texture2D> Halves() {
        auto t = std::make_shared<Texture2D>(4, 2);
        // Point filtering keeps the two colours from blending where the halves meet.
        t->filterMode = FilterMode::Point;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, x < 2 ? Color::red() : Color::blue());
        t->Apply();
        return t;
    }
};

TEST_F(InhouseCanvasModelTest, SpritesAndRawImagesDrawTheirWindow) {
    auto texture = Halves();
    // The window is given in texels: starting at 2 of 4 gives a uv x of 0.5, the blue half.
    auto right = Sprite::Create(texture, Rect(2, 0, 2, 2), Vector2(0.5f, 0.5f));
    EXPECT_EQ(right->uv().x, 0.5f);
    EXPECT_EQ(Sprite::Create(nullptr, Rect(), Vector2()), nullptr);
    auto* img = AddImage("Sprite", {100, 100}, {-200, 0}, Color::white());
    img->sprite = right;
    auto* raw = AddRect("Raw", {100, 100}, {200, 0})->gameObject()->AddComponent<CanvasRawImage>();
    raw->texture = texture;
    // Here the window is a fraction of the texture, so a width of 0.5 picks the red half.
    raw->uvRect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
    auto shot = Capture();
    const Color32 s = Pixel(*shot, 200, 300), r = Pixel(*shot, 600, 300);
    EXPECT_GT(s.b, 200);
    EXPECT_LT(s.r, 50);
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.b, 50);

    // A sheet resource gives its sprites; a single sprite counts as a sheet of one.
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->sprites = {right, right};
    RegisterAsset("sheet", sheet);
    RegisterAsset("single", right);
    EXPECT_EQ(LoadAllSprites("sheet").size(), 2u);
    EXPECT_EQ(LoadAllSprites("single").size(), 1u);
    EXPECT_TRUE(LoadAllSprites("nothing").empty());
}

TEST_F(InhouseCanvasModelTest, PointerOverGroupAlphaAndInputText) {
    AddImage("Target", {100, 100}, {}, Color::white());
    // The target is 100 wide around (400, 300), so this point hits it and (20, 20) lies well
    // outside.
    Input::SetMousePosition(400, 300);
    RunFrames(1);
    EXPECT_TRUE(QVStandardExt::UIUtil::IsPointerOverGameObject());
    Input::SetMousePosition(20, 20);
    RunFrames(1);
    EXPECT_FALSE(QVStandardExt::UIUtil::IsPointerOverGameObject());

    CanvasGroup group;
    group.SetAlpha(1.5f);
    EXPECT_EQ(group.GetAlpha(), 1.0f);
    group.SetAlpha(-1.0f);
    EXPECT_EQ(group.GetAlpha(), 0.0f);
    // NaN fails every comparison, so an ordinary clamp could let it through; the group turns it
    // into 0.
    group.SetAlpha(std::nanf(""));
    EXPECT_EQ(group.GetAlpha(), 0.0f);

    CanvasText* shown = AddText("Shown", "");
    auto* field = AddImage("Field", {200, 40}, {0, -200}, Color::white())->gameObject()->AddComponent<CanvasInputField>();
    field->textComponent = shown;
    // The field is clicked before the text arrives, and one frame then carries the text into both
    // the field and its text component.
    field->OnPointerClick(PointerEvent{});
    Input::AddInputString("abc");
    RunFrames(1);
    EXPECT_EQ(field->text, "abc");
    EXPECT_EQ(shown->text, "abc");
}

} // namespace
