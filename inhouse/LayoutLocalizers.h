#pragma once
// Layouts that follow the in-house language's direction. UITextLocalizeLayout mirrors a
// text's alignment for each announced language; LocalizeLayout aligns a text once, when
// activated; UIAlignLocalizer mirrors a whole layout (anchors, rotations, text alignments,
// image scales) on each switch between left to right and right to left.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "inhouse/InhouseLanguageCode.h"

namespace engine {
class CanvasImage;
class CanvasText;
class RectTransform;
}

namespace QVStandardExt::Localize {

class UITextLocalizeLayout : public engine::Behaviour {
public:
    LanguageDir currentDir = LanguageDir::LeftToRight;
    engine::Ref<engine::CanvasText> _text;
    bool init = false;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }

private:
    engine::EventToken preChanged_;
    bool loggedMissing_ = false;
};

class LocalizeLayout : public engine::Behaviour {
protected:
    void OnActivated() override;
};

class UIAlignLocalizer : public engine::Behaviour {
public:
    enum class Alignment { None = 0, RightToLeft = 1, LeftToRight = 2 };
    struct RotateLocalizer {
        engine::Ref<engine::RectTransform> rect;
        engine::Quaternion leftToRight = engine::Quaternion::identity();
        engine::Quaternion rightToRight = engine::Quaternion::identity();
    };

    Alignment alignment = Alignment::None;
    engine::Ref<engine::RectTransform> rect;
    std::vector<engine::Ref<engine::RectTransform>> childRects;
    std::vector<engine::Ref<engine::CanvasText>> txts;
    std::vector<engine::Ref<engine::CanvasImage>> images;
    std::vector<RotateLocalizer> rotateLocalizers;
    LanguageDir localizedLanguage = LanguageDir::LeftToRight;

    static void FlipAnchorHorizontaly(engine::RectTransform* rect);
    // Swaps left and right alignments both ways; centred ones stay.
    static void FlipAlignHorizontaly(engine::CanvasText* text);
    // Negates the x of the image's local scale.
    static void FlipAlignHorizontaly(engine::CanvasImage* image);
    void OnLanguageChanged();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { changed_.Reset(); }

private:
    engine::EventToken changed_;
    bool loggedMissing_ = false;
};

} // namespace QVStandardExt::Localize
