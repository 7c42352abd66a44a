#pragma once
// A text of the canvas model: wrapped at word breaks to its rect's width, aligned by one
// of nine anchors; lines that do not fit its height are left out, and nothing inks
// outside the rect.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/TextAnchor.h"

namespace engine {

class Font;

class CanvasText : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;      // the bundled font when none is set
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) override;

protected:
    void OnCreate() override;

private:
    struct Line {
        std::size_t begin = 0, end = 0;   // bytes of text
        float width = 0.0f;
    };
    void Relayout(float maxWidth);

    std::vector<Line> lines_;
    std::string laidText_;
    int laidSize_ = -1;
    float laidWidth_ = -1.0f;
    const Font* laidFont_ = nullptr;
};

} // namespace engine
