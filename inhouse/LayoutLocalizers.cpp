/*
 * Adapts texts and layouts to the reading direction of the current language. The two components
 * that follow later changes apply the current language on activation and then subscribe, so a
 * change made while they were inactive is caught up. The flips are toggles that undo themselves
 * when run twice, so UIAlignLocalizer records its present side in alignment and flips only when
 * that differs from the language's direction.
 */
#include "inhouse/LayoutLocalizers.h"

#include "engine/Transform.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/Localization.h"
#include "inhouse/UITextLocalizer.h"
#include "inhouse/UIUtil.h"

namespace QVStandardExt::Localize {

using engine::TextAnchor;

void UITextLocalizeLayout::OnActivated() {
    if (!init) {
        _text = GetComponent<engine::CanvasText>();
        init = true;
    }
    if (!_text) {
        LogMissingPart(loggedMissing_, "UITextLocalizeLayout", this, "text");
        return;
    }
    Localization* table = Localization::Instance();
    MirrorTextAlignment(_text.get(), currentDir, GetLangDir(table->CurrentLanguage()));
    // The handler uses the announced code, because CurrentLanguage still returns the old language
    // during this event.
    preChanged_ = table->OnPreLanguageChanged.Subscribe(
        [this](LanguageCode code) { MirrorTextAlignment(_text.get(), currentDir, GetLangDir(code)); });
}

void LocalizeLayout::OnActivated() {
    auto* text = GetComponent<engine::CanvasText>();
    if (!text) return;
    if (GetLangDir(Localization::Instance()->CurrentLanguage()) == LanguageDir::RightToLeft) UIUtil::RightAlightText(text);
    else UIUtil::LeftAlightText(text);
}

void UIAlignLocalizer::FlipAnchorHorizontaly(engine::RectTransform* r) { UIUtil::FlipAnchorHorizontaly(r); }

void UIAlignLocalizer::FlipAlignHorizontaly(engine::CanvasText* text) {
    if (!text) return;
    switch (text->alignment) {
    case TextAnchor::UpperLeft: text->alignment = TextAnchor::UpperRight; break;
    case TextAnchor::UpperRight: text->alignment = TextAnchor::UpperLeft; break;
    case TextAnchor::MiddleLeft: text->alignment = TextAnchor::MiddleRight; break;
    case TextAnchor::MiddleRight: text->alignment = TextAnchor::MiddleLeft; break;
    case TextAnchor::LowerLeft: text->alignment = TextAnchor::LowerRight; break;
    case TextAnchor::LowerRight: text->alignment = TextAnchor::LowerLeft; break;
    default: break;
    }
}

void UIAlignLocalizer::FlipAlignHorizontaly(engine::CanvasImage* image) {
    if (!image) return;
    // A scale of 1 becomes -1 and a second call restores it; the size and the other axes are kept.
    engine::Vector3 s = image->transform()->localScale();
    s.x = -s.x;
    image->transform()->SetLocalScale(s);
}

void UIAlignLocalizer::OnActivated() {
    rect = GetComponent<engine::RectTransform>();
    if (!rect) LogMissingPart(loggedMissing_, "UIAlignLocalizer", this, "rectangle");
    OnLanguageChanged();
    changed_ = Localization::Instance()->OnLanguageChanged.Subscribe([this] { OnLanguageChanged(); });
}

// Runs after the table has switched, so CurrentLanguage is already the new one. With alignment
// LeftToRight, a change from EN to AR flips everything once; AR to UR, if both run right to left,
// returns early and leaves the layout alone. An alignment of None matches neither case, so such a
// layout is never mirrored.
void UIAlignLocalizer::OnLanguageChanged() {
    const LanguageDir dir = GetLangDir(Localization::Instance()->CurrentLanguage());
    localizedLanguage = dir;
    if (dir == LanguageDir::RightToLeft && alignment == Alignment::LeftToRight) alignment = Alignment::RightToLeft;
    else if (dir == LanguageDir::LeftToRight && alignment == Alignment::RightToLeft) alignment = Alignment::LeftToRight;
    else return;
    // Listed children are flipped instead of the component's own rectangle, not in addition to it.
    if (childRects.empty()) FlipAnchorHorizontaly(rect.get());
    else
        for (auto& child : childRects) FlipAnchorHorizontaly(child.get());
    // Rotations are set outright rather than toggled, and the choice reads alignment after it was
    // updated above. The field rightToRight is the one used for right to left.
    for (auto& r : rotateLocalizers)
        if (r.rect) r.rect->transform()->SetLocalRotation(alignment == Alignment::LeftToRight ? r.leftToRight : r.rightToRight);
    for (auto& t : txts) FlipAlignHorizontaly(t.get());
    for (auto& i : images) FlipAlignHorizontaly(i.get());
}

void UIAlignLocalizer::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rect);
    map.Remap(childRects);
    map.Remap(txts);
    map.Remap(images);
    for (auto& r : rotateLocalizers) map.Remap(r.rect);
}

void UITextLocalizeLayout::RemapReferences(const engine::ReferenceMap& map) { map.Remap(_text); }

} // namespace QVStandardExt::Localize
