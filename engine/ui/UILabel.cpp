/*
 * Lays a label's text out into a string and a size in line units, then turns that string into
 * vertices, texture coordinates and colours. Setters that affect layout only mark the text dirty;
 * ProcessText runs later, when processedText or relativeSize finds the result stale, and leaves
 * string, size, shrink factor and cut flag in mutable fields. OnFill reads those fields, so it
 * asks for text and size first. The text transforms and the TrueType layout are shared by every
 * label.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrueTypeLayout.h"

namespace engine {
namespace {

// Replacing a hook marks no label dirty: text already laid out keeps its old result until
// something else dirties it, so set the hooks before labels lay out.
struct Hooks {
    UILabel::TextTransform arabic;
    UILabel::TextTransform hindi;
    std::shared_ptr<UITrueTypeLayout> layout;
};

Hooks& H() {
    static Hooks h;
    return h;
}

// Works on decoded characters, not bytes, so an accented letter gives one star: "abc" becomes
// "***", or "**c" with showLast.
std::string Mask(const std::string& text, bool showLast) {
    std::u32string t = UIText::Decode(text);
    std::u32string out(t.size(), U'*');
    if (showLast && !t.empty()) out.back() = t.back();
    return UIText::Encode(out);
}

} // namespace

UILabel::UILabel() { pivot_ = Pivot::Center; }

void UILabel::SetArabicTransform(TextTransform t) { H().arabic = std::move(t); }
void UILabel::SetHindiTransform(TextTransform t) { H().hindi = std::move(t); }

// Made on first use. Setting a null layout brings the engine's own back at the next call; a
// reference kept from here does not keep the old layout alive.
UITrueTypeLayout& UILabel::trueTypeLayout() {
    if (!H().layout) H().layout = std::make_shared<EngineTrueTypeLayout>();
    return *H().layout;
}

void UILabel::SetTrueTypeLayout(std::shared_ptr<UITrueTypeLayout> layout) { H().layout = std::move(layout); }

void UILabel::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Dirty();
}

void UILabel::SetFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    Dirty();
}

void UILabel::SetTrueTypeFont(std::shared_ptr<Font> font) {
    ttf_ = std::move(font);
    Dirty();
}

void UILabel::SetUseSystemFont(bool on) {
    if (on == systemFont_) return;
    systemFont_ = on;
    // Switching either way drops all three sources, so a font has to be set after the mode, not
    // before.
    material_.reset();
    font_.reset();
    ttf_.reset();
    Dirty();
}

void UILabel::SetSystemFontMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    font_.reset();
    ttf_.reset();
    Dirty();
}

// A TrueType font hides a bitmap font, and SetFont does not clear it. With neither set,
// system-font mode or a material alone selects the default font.
std::shared_ptr<Font> UILabel::activeTrueType() const {
    if (ttf_) return ttf_;
    if (!font_ && (systemFont_ || material_)) return Font::Default();
    return nullptr;
}

int UILabel::fontSizePx() const {
    if (auto t = activeTrueType()) return t->fontSize();
    return font_ ? font_->size() : 0;
}

std::string UILabel::PrepareText(const std::string& text) const { return Shape(UIText::ReplaceEscapedNewlines(text)); }

std::string UILabel::Shape(std::string t) const {
    // Calling an empty std::function throws, so a flag without its hook leaves the text as it is.
    if (fixArabic_ && H().arabic) t = H().arabic(t);
    if (fixHindi_ && H().hindi) t = H().hindi(t);
    return t;
}

Vector2 UILabel::Measure(const std::string& processed) const {
    if (auto ttf = activeTrueType()) return trueTypeLayout().CalculatePrintedSize(*ttf, processed, encoding_, symbols_, fontStyle_);
    return font_ ? font_->CalculatePrintedSize(processed, encoding_, symbols_) : Vector2();
}

std::string UILabel::Cut(float maxW, float floor) const {
    // The cut is made in reading order, before shaping, so a cut Arabic word keeps the
    // joining of its last letter and the ellipsis lands at the end of the line's reading.
    const std::u32string logical = UIText::Decode(UIText::ReplaceEscapedNewlines(text_));
    // The widest full-size text that still fits once shrunk to floor: with maxW 10 and floor 0.75,
    // about 13.33.
    const float limit = maxW / floor;
    auto with = [&](std::size_t n) {
        std::u32string head = logical.substr(0, n);
        while (!head.empty() && head.back() == U' ') head.pop_back();
        head.push_back(U'\u2026');
        return Shape(UIText::Encode(head));
    };
    // The longest head that fits; the ellipsis alone when none does.
    std::size_t low = 0, high = logical.empty() ? 0 : logical.size() - 1;
    // Binary search over the head's length. Rounding mid up is what ends it: with low 3 and high
    // 4, mid is 4, whereas rounding down would set low to 3 again forever.
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (Measure(with(mid)).x <= limit) low = mid;
        else high = mid - 1;
    }
    return with(low);
}

// relativeSize refreshes cut_ after a change of text or of scale.
bool UILabel::cut() const {
    relativeSize();
    return cut_;
}

void UILabel::ProcessText() const {
    float scaleX = transform() ? transform()->localScale().x : 1.0f;
    lastScaleX_ = scaleX;
    textDirty_ = false;
    shrink_ = 1.0f;
    cut_ = false;
    auto ttf = activeTrueType();
    if (!ttf && !font_) {
        processed_.clear();
        size_ = {1.0f, 1.0f};
        return;
    }
    std::string t = PrepareText(text_);
    auto wrap = [&](const std::string& s, float width, int lines, bool enc) {
        if (ttf) return trueTypeLayout().WrapText(*ttf, s, width, lines, enc, symbols_, fontStyle_);
        return font_->WrapText(s, width, lines, enc, symbols_);
    };
    // Pixels to line units: a line width of 300 at scale 20 gives 15. Zero means no limit to the
    // shrinking modes below.
    const float maxW = (lineWidth_ > 0 && scaleX != 0.0f) ? lineWidth_ / scaleX : 0.0f;
    // Encoding is off here, so colour codes typed into a password count as plain characters and
    // are masked too.
    if (password_) {
        processed_ = Mask(wrap(t, 100000.0f, 1, false), showLastChar_);
    } else if (overflow_ == Overflow::ResizeFreely) {
        processed_ = maxLineCount_ > 0 ? wrap(t, 100000.0f, maxLineCount_, encoding_) : t;
    } else if (lineWidth_ > 0 && overflow_ == Overflow::ClampContent) {
        processed_ = wrap(t, maxW, maxLineCount_, encoding_);
    } else if (maxLineCount_ > 0) {
        processed_ = wrap(t, 100000.0f, maxLineCount_, encoding_);
    } else {
        processed_ = t;
    }
    Vector2 s = Measure(processed_);
    // Here size_ holds the shrunk size, while processed_ is still laid out at full size; OnFill
    // applies shrink_ to the vertices.
    if (overflow_ == Overflow::ShrinkContent && maxW > 0.0f && s.x > maxW) {
        shrink_ = maxW / s.x;
        s = s * shrink_;
    }
    // Passwords stay out because Cut starts again from text_ and would show it unmasked.
    if (overflow_ == Overflow::Fit && maxW > 0.0f && s.x > maxW && !password_) {
        const float floor = std::clamp(minShrink_, 0.05f, 1.0f);
        // With maxW 10 and floor 0.75, a width of 12 could shrink to 9, so it is kept whole and
        // scaled by 10/12. A width of 16 would still be 12, so it is cut first.
        if (s.x * floor > maxW) {
            processed_ = Cut(maxW, floor);
            s = Measure(processed_);
            cut_ = true;
        }
        shrink_ = std::max(floor, std::min(1.0f, maxW / std::max(s.x, 1e-6f)));
        s = s * shrink_;
    }
    // Above scale 1 a label with a line width reports at least that full width, so short
    // right-aligned or centred text is placed within the whole line.
    s.x = std::max(s.x, scaleX > 1.0f ? maxW : 1.0f);
    s.y = std::max(s.y, 1.0f);
    size_ = s;
}

const std::string& UILabel::processedText() {
    if (textDirty_) ProcessText();
    return processed_;
}

Vector2 UILabel::relativeSize() const {
    float scaleX = transform() ? transform()->localScale().x : 1.0f;
    // The scale counts as well as the text, since the width limit in line units is derived from
    // it.
    if (textDirty_ || scaleX != lastScaleX_) ProcessText();
    return size_;
}

Vector2 UILabel::printedSize() const {
    Vector2 r = relativeSize();
    Vector3 s = transform() ? transform()->localScale() : Vector3::one();
    return {r.x * s.x, r.y * s.y};
}

int UILabel::lineCount() {
    const std::string& p = processedText();
    if (p.empty()) return 0;
    return 1 + static_cast<int>(std::count(p.begin(), p.end(), '\n'));
}

std::shared_ptr<Material> UILabel::material() const {
    if (auto t = activeTrueType()) return t->material();
    if (font_) return font_->material();
    return material_;
}

std::shared_ptr<Texture> UILabel::mainTexture() const {
    auto m = material();
    return m ? m->mainTexture() : nullptr;
}

void UILabel::MakePixelPerfect() {
    if (auto t = activeTrueType()) {
        trueTypeLayout().MakePixelPerfect(t.get(), *this);
        return;
    }
    if (!font_ || !transform()) return;
    Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(Vector3(Mathf::Round(p.x), Mathf::Round(p.y), Mathf::Round(p.z)));
    float size = static_cast<float>(font_->size());
    transform()->SetLocalScale(Vector3(size, size, 1.0f));
}

void UILabel::OnUpdate() {
    // New glyph positions in the atlas need new vertices but no new layout, hence MarkAsChanged
    // rather than Dirty.
    if (auto t = activeTrueType(); t && t->atlasGeneration() != atlasGeneration_) {
        atlasGeneration_ = t->atlasGeneration();
        MarkAsChanged();
    }
    // Only a rebuilt atlas changes what the check above finds, and that wakes every widget.
    MayRest();
}

void UILabel::OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {
    const std::string& text = processedText();
    auto ttf = activeTrueType();
    if (text.empty() || (!ttf && !font_)) return;
    // May process the text again after a scale change; text refers to processed_ itself, so it
    // then shows the new string.
    Vector2 rel = relativeSize();
    const int size = fontSizePx();
    TextAlignment align = TextAlignment::Left;
    int width = 0;
    switch (pivot_) {
        case Pivot::TopLeft: case Pivot::Left: case Pivot::BottomLeft: break;
        case Pivot::TopRight: case Pivot::Right: case Pivot::BottomRight:
            align = TextAlignment::Right;
            // Print works at full size, so the shrink is taken out again: 15 units at shrink 0.75
            // and size 20 give 400 pixels, which the scaling below brings back to 300.
            width = Mathf::RoundToInt(rel.x / shrink_ * size);
            break;
        default:
            align = TextAlignment::Center;
            width = Mathf::RoundToInt(rel.x / shrink_ * size);
            break;
    }
    // Kept from one layout to the next (per thread): a label's new text lays out without allocating.
    static thread_local std::vector<Vector3> tv;
    static thread_local std::vector<Vector2> tu;
    static thread_local std::vector<Color32> tc;
    tv.clear();
    tu.clear();
    tc.clear();
    if (ttf) trueTypeLayout().Print(*ttf, text, tv, tu, tc, encoding_, symbols_, align, color_, width, fontStyle_);
    else font_->Print(text, color_, tv, tu, tc, encoding_, symbols_, align, width);
    // Done before the effect copies are made, so the effect distance stays in unshrunk pixels.
    if (shrink_ != 1.0f)
        for (auto& v : tv) v = v * shrink_;
    if (effect_ != Effect::None && size > 0) {
        float px = effectDistance_.x / size, py = effectDistance_.y / size;
        // A shadow uses the first offset alone, an outline all four diagonals.
        const Vector2 offsets[] = {{px, -py}, {-px, py}, {px, py}, {-px, -py}};
        const std::size_t count = effect_ == Effect::Outline ? 4 : 1;
        for (std::size_t k = 0; k < count; ++k) {
            const Vector2 o = offsets[k];
            for (std::size_t i = 0; i < tv.size(); ++i) {
                verts.push_back({tv[i].x + o.x, tv[i].y + o.y, tv[i].z});
                uvs.push_back(tu[i]);
                Color32 c = effectColor_;
                // The glyph's alpha scales the effect's, so a fading label fades its shadow too;
                // adding 127 rounds to nearest.
                c.a = static_cast<std::uint8_t>((c.a * tc[i].a + 127) / 255);
                cols.push_back(c);
            }
        }
    }
    // The glyphs go in after their effect copies, so that they are drawn over them.
    verts.insert(verts.end(), tv.begin(), tv.end());
    uvs.insert(uvs.end(), tu.begin(), tu.end());
    cols.insert(cols.end(), tc.begin(), tc.end());
}

} // namespace engine
