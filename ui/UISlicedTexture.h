#pragma once
// A nine-slice picture: borders keep their pixel size (up to mPixelSize per picture pixel)
// while the centre stretches; the centre quad may be left out to draw a frame.
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/UITexture.h"

class UISlicedTexture : public engine::UITexture {
public:
    bool mFillCenter = true;
    engine::Rect mInner;       // picture pixels, y down from the top
    engine::Rect mOuter;
    engine::Rect mInnerUV;     // texture coordinates, y up
    engine::Rect mOuterUV;
    engine::Vector2 mPixelSize{1.0f, 1.0f};
    engine::Vector3 mScale{1.0f, 1.0f, 1.0f};

    engine::Rect innerUV();
    engine::Rect outerUV();
    engine::Rect inner();
    engine::Rect outer();
    engine::Vector2 pixelSize();
    // Each write first refreshes the texture coordinates from the rectangles held until now.
    void SetInner(engine::Rect r);
    void SetOuter(engine::Rect r);
    void SetPixelSize(engine::Vector2 s);
    bool fillCenter() const { return mFillCenter; }
    void SetFillCenter(bool on);

    void UpdateUVs(bool force);
    void MakePixelPerfect() override;
    void OnFill(std::vector<engine::Vector3>& verts, std::vector<engine::Vector2>& uvs,
                std::vector<engine::Color32>& cols) override;

    // A pixel rectangle (y down) of a w x h picture in texture coordinates (y up).
    static engine::Rect ToUV(engine::Rect pixels, int w, int h);
};
