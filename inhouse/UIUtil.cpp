/*
 * Stateless helpers that measure, align, style and place canvas objects, working from their
 * arguments and the engine's current state. Where a helper dereferences a pointer argument itself,
 * it checks it for null first. Overloads convert their arguments and hand on to the one that does
 * the work: a transform becomes its game object, a component its rect transform, and bold and
 * italic flags a font style.
 */
#include "inhouse/UIUtil.h"

#include <algorithm>
#include <cmath>

#include "core/ColorUtiles.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasRawImage.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/TextGenerator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "inhouse/PanelFadeEffect.h"
#include "inhouse/UITextLocalizer.h"

namespace QVStandardExt {

using engine::TextAnchor;

float UIUtil::GetAlpha(const engine::Graphic* graphic) { return graphic ? graphic->color.a : 0.0f; }

void UIUtil::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

engine::Vector2 UIUtil::WorldToCanvasPosition(const engine::Canvas* canvas, const engine::Camera* camera,
                                              engine::Vector3 position) {
    if (!canvas || !camera) return {};
    const engine::RectTransform* rt = canvas->GetComponent<engine::RectTransform>();
    if (!rt) return {};
    const engine::Vector3 v = camera->WorldToViewportPoint(position);
    const engine::Vector2 size = rt->rect().size();
    // Scales the viewport position to the canvas size, then moves the origin from the corner to
    // the pivot. With a width of 800, a pivot of 0.5 and v.x of 0.75, x is 600 - 400 = 200.
    return {v.x * size.x - size.x * rt->pivot.x, v.y * size.y - size.y * rt->pivot.y};
}

float UIUtil::GetTextWidth(const std::string& text, engine::Font* font, int size, engine::FontStyle style) {
    if (!font) return 0.0f;
    // The characters are requested at this size and style first, as the lookups below ask for
    // exactly that pair.
    font->RequestCharactersInTexture(text, size, style);
    std::vector<char32_t> cps;
    engine::DecodeUtf8(text, cps);
    float width = 0.0f;
    // Line breaks get no special treatment here, so the lines of a longer text add up to one
    // width; GetTextSize is the one that measures by line.
    for (char32_t cp : cps) {
        engine::CharacterInfo info;
        if (font->GetCharacterInfo(cp, info, size, style)) width += info.width;
    }
    return width;
}

engine::Vector2 UIUtil::GetTextSize(const std::string& text, engine::Font* font, int size, engine::FontStyle style) {
    if (!font) return {};
    font->RequestCharactersInTexture(text, size, style);
    std::vector<char32_t> cps;
    engine::DecodeUtf8(text, cps);
    float widest = 0.0f, height = 0.0f, lineWidth = 0.0f, lineHeight = 0.0f;
    auto endLine = [&] {
        widest = std::max(widest, lineWidth);
        height += lineHeight + 4.0f;
        lineWidth = lineHeight = 0.0f;
    };
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        if (cp == '\r' || cp == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise end a second, empty line and add
            // 4 to the height.
            if (cp == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') ++i;
            endLine();
            continue;
        }
        engine::CharacterInfo info;
        if (font->GetCharacterInfo(cp, info, size, style)) {
            lineWidth += info.width;
            lineHeight = std::max(lineHeight, static_cast<float>(info.size));
        } else {
            // Only the width grows, so a line made up of nothing but missing characters has a
            // height of 0 before the added 4.
            lineWidth += 10.0f;
        }
    }
    // Closes the last line, which has no break after it. An empty text therefore measures 4 by 4.
    endLine();
    return {widest + 4.0f, height};
}

void UIUtil::RightAlightText(engine::CanvasText* text) {
    if (!text) return;
    // Only the three left anchors change, each keeping its vertical position. Centred and
    // right-aligned texts stay as they are, so a second call has no effect.
    switch (text->alignment) {
    case TextAnchor::UpperLeft: text->alignment = TextAnchor::UpperRight; break;
    case TextAnchor::MiddleLeft: text->alignment = TextAnchor::MiddleRight; break;
    case TextAnchor::LowerLeft: text->alignment = TextAnchor::LowerRight; break;
    default: break;
    }
}

void UIUtil::LeftAlightText(engine::CanvasText* text) {
    if (!text) return;
    // The reverse of RightAlightText for the three right anchors. A text that was right-aligned
    // before that call ends up left-aligned after this one, since the earlier alignment is not
    // remembered.
    switch (text->alignment) {
    case TextAnchor::UpperRight: text->alignment = TextAnchor::UpperLeft; break;
    case TextAnchor::MiddleRight: text->alignment = TextAnchor::MiddleLeft; break;
    case TextAnchor::LowerRight: text->alignment = TextAnchor::LowerLeft; break;
    default: break;
    }
}

bool UIUtil::IsPointerOverGameObject() {
    const engine::EventSystem* system = engine::EventSystem::current();
    // Without a current event system the answer is false.
    return system && system->IsPointerOverGameObject();
}

std::string UIUtil::Styling(const std::string& text, engine::FontStyle fontStyle) {
    if (text.empty()) return text;
    switch (fontStyle) {
    case engine::FontStyle::Bold: return "<b>" + text + "</b>";
    case engine::FontStyle::Italic: return "<i>" + text + "</i>";
    case engine::FontStyle::BoldAndItalic: return "<b><i>" + text + "</i></b>";
    default: return text;
    }
}

std::string UIUtil::Styling(const std::string& text, bool bold, bool italic) {
    const engine::FontStyle style = bold && italic ? engine::FontStyle::BoldAndItalic
                                    : bold         ? engine::FontStyle::Bold
                                    : italic       ? engine::FontStyle::Italic
                                                   : engine::FontStyle::Normal;
    return Styling(text, style);
}

std::string UIUtil::Styling(const std::string& text, engine::Color colour, bool bold, bool italic) {
    if (text.empty()) return text;
    // Colour is applied first, so the bold and italic tags wrap the coloured string.
    return Styling(COLORUTILES::Coloring(text, engine::Color32(colour)), bold, italic);
}

void UIUtil::SetFadeEnable(engine::GameObject* object, bool enabled) {
    if (auto* fade = UTILES::GetOrAdd<HUD::PanelFadeEffect>(object)) fade->Enabled(enabled);
}

void UIUtil::SetFadeEnable(engine::Transform* transform, bool enabled) {
    SetFadeEnable(transform ? transform->gameObject() : nullptr, enabled);
}

void UIUtil::SetPanelAlpha(engine::GameObject* object, float alpha) {
    if (auto* effect = UTILES::GetOrAdd<HUD::PanelAlphaEffect>(object)) effect->SetAlpha(alpha);
}

void UIUtil::SetPanelAlpha(engine::Transform* transform, float alpha) {
    SetPanelAlpha(transform ? transform->gameObject() : nullptr, alpha);
}

void UIUtil::SetText(engine::CanvasText* text, const std::string& value) {
    if (!text) return;
    auto* localizer = text->GetComponent<Localize::UITextLocalizer>();
    // SetKey puts the translation in place during this call, where a direct write would show the
    // untranslated value until the localizer's next frame check.
    if (localizer && UTILES::IsLocalizable(value)) localizer->SetKey(value);
    else text->text = value;
}

void UIUtil::FlipAnchorHorizontaly(engine::RectTransform* rect) {
    if (!rect) return;
    const engine::Vector2 min = rect->anchorMin, max = rect->anchorMax;
    // The edges trade places as they are mirrored, which keeps the minimum at or below the
    // maximum: anchors from 0 to 0.25 become 0.75 to 1. The vertical anchors stay.
    rect->anchorMin = engine::Vector2(1.0f - max.x, min.y);
    rect->anchorMax = engine::Vector2(1.0f - min.x, max.y);
}

engine::Rect UIUtil::GetScreenRect(const engine::RectTransform* rect) {
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    const float h = static_cast<float>(engine::Screen::height());
    // Starts beyond any expected coordinate, so the first corner replaces all four bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const engine::Vector3& c : corners) {
        // Turns a height measured from the bottom into one measured from the top: on a screen 1080
        // high, 1000 becomes 80. No camera is applied, so the corners' world x and y are taken
        // directly as screen pixels.
        const float y = h - c.y;
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

engine::Rect UIUtil::GetScreenRect(const engine::Component* component) {
    if (!component) return {};
    const auto* rect = component->GetComponent<engine::RectTransform>();
    return rect ? GetScreenRect(rect) : engine::Rect(0, 0, 0, 0);
}

void UIUtil::SetUVRectAscpectRatio(engine::CanvasRawImage* rawImage, float aspectRatio) {
    if (!rawImage) return;
    const engine::Texture* texture = rawImage->texture.get();
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || !std::isfinite(aspectRatio)) {
        engine::Logger::LogWarning("UIUtil : no aspect window for " + UTILES::GetPath(rawImage->gameObject()));
        return;
    }
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    float u = 1.0f, v = 1.0f;
    // One side keeps the full texture and the other is cut to fit. For a 1024 by 1024 texture, a
    // ratio of 2 gives v = 512 / 1024 = 0.5 and the window (0, 0.25, 1, 0.5); a ratio of 0.5 gives
    // u = 0.5 and the window (0.25, 0, 0.5, 1).
    if (aspectRatio > 1.0f) v = (w / aspectRatio) / h;
    else u = (h * aspectRatio) / w;
    rawImage->uvRect = engine::Rect((1.0f - u) / 2.0f, (1.0f - v) / 2.0f, u, v);
}

} // namespace QVStandardExt
