#pragma once
// Sprites from an atlas: plain, sliced (nine parts whose borders keep their pixel size)
// and filled (shown up to a fraction, horizontally or vertically).
#include <memory>
#include <string>

#include "engine/Rect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class UIAtlas;

class UISprite : public UIWidget {
public:
    std::shared_ptr<UIAtlas> atlas() const { return atlas_; }
    void SetAtlas(std::shared_ptr<UIAtlas> atlas);
    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(const std::string& name);

    std::shared_ptr<Material> material() const override;
    // Outer and inner rectangles of the current sprite as texture coordinates.
    Rect outerUV() const;
    Rect innerUV() const;
    // Local scale = the sprite's size in pixels (times the atlas pixel size).
    void MakePixelPerfect() override;
    Vector2 pictureSize() const override;
    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override;

protected:
    static void AddQuad(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols, float x0,
                        float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 c);
    std::shared_ptr<UIAtlas> atlas_;
    std::string spriteName_;
};

class UISlicedSprite : public UISprite {
public:
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f) { if (f != fillCenter_) { fillCenter_ = f; MarkAsChanged(); } }
    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override;
private:
    bool fillCenter_ = true;
};

class UIFilledSprite : public UISprite {
public:
    enum class FillDirection { Horizontal, Vertical };
    FillDirection fillDirection() const { return direction_; }
    void SetFillDirection(FillDirection d) { direction_ = d; MarkAsChanged(); }
    float fillAmount() const { return amount_; }
    void SetFillAmount(float f);
    bool invert() const { return invert_; }
    void SetInvert(bool i) { invert_ = i; MarkAsChanged(); }
    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override;
private:
    FillDirection direction_ = FillDirection::Horizontal;
    float amount_ = 1.0f;
    bool invert_ = false;
};

} // namespace engine
