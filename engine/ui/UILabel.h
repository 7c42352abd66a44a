#pragma once
// A text widget, drawn with a bitmap font or a TrueType font (the TrueType font wins when
// both are set). Its text is prepared before layout: a literal backslash-n becomes a line
// break, then the Arabic and Hindi transforms run when their flags are set. Geometry is in
// line units; the local scale (normally the font size in pixels) gives the glyphs their size.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/GlyphProvider.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Font;
class UIFont;
class UITrueTypeLayout;

class UILabel : public UIWidget {
public:
    enum class Effect { None, Shadow, Outline };
    // Fit: a text wider than the line width is shrunk, down to minShrink of its size, and
    // what is still too wide is cut at its end with an ellipsis (on one line, never wrapped).
    enum class Overflow { ClampContent, ShrinkContent, ResizeFreely, Fit };
    using TextTransform = std::function<std::string(const std::string&)>;

    UILabel();
    UILabel(const UILabel& other) = default;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    std::shared_ptr<UIFont> font() const { return font_; }
    void SetFont(std::shared_ptr<UIFont> font);
    std::shared_ptr<Font> trueTypeFont() const { return ttf_; }
    void SetTrueTypeFont(std::shared_ptr<Font> font);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; Dirty(); }

    // Pixels; 0: no wrapping.
    int lineWidth() const { return lineWidth_; }
    void SetLineWidth(int w) { if (w != lineWidth_) { lineWidth_ = w; Dirty(); } }
    // 0: no limit.
    int maxLineCount() const { return maxLineCount_; }
    void SetMaxLineCount(int n) { if (n != maxLineCount_) { maxLineCount_ = n; Dirty(); } }
    bool multiLine() const { return maxLineCount_ != 1; }
    void SetMultiLine(bool m) { SetMaxLineCount(m ? 0 : 1); }
    Overflow overflowMethod() const { return overflow_; }
    void SetOverflowMethod(Overflow o) { overflow_ = o; Dirty(); }
    // The smallest share of its size a Fit label is shrunk to before it is cut.
    float minShrink() const { return minShrink_; }
    void SetMinShrink(float s) { if (s != minShrink_) { minShrink_ = s; Dirty(); } }
    // Whether the shown text was cut to fit.
    bool cut() const;

    bool password() const { return password_; }
    void SetPassword(bool p) { if (p != password_) { password_ = p; Dirty(); } }
    bool showLastPasswordChar() const { return showLastChar_; }
    void SetShowLastPasswordChar(bool s) { showLastChar_ = s; Dirty(); }
    // Inline colour codes on (the default) or printed as they are.
    bool supportEncoding() const { return encoding_; }
    void SetSupportEncoding(bool e) { if (e != encoding_) { encoding_ = e; Dirty(); } }
    SymbolStyle symbolStyle() const { return symbols_; }
    void SetSymbolStyle(SymbolStyle s) { symbols_ = s; Dirty(); }
    Effect effectStyle() const { return effect_; }
    void SetEffectStyle(Effect e) { if (e != effect_) { effect_ = e; MarkAsChanged(); } }
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c) { effectColor_ = c; MarkAsChanged(); }
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d) { effectDistance_ = d; MarkAsChanged(); }

    bool fixArabic() const { return fixArabic_; }
    void SetFixArabic(bool f) { if (f != fixArabic_) { fixArabic_ = f; Dirty(); } }
    bool fixHindi() const { return fixHindi_; }
    void SetFixHindi(bool f) { if (f != fixHindi_) { fixHindi_ = f; Dirty(); } }
    // The transforms the two flags run (the game's shaper and digit fix); none: unchanged.
    static void SetArabicTransform(TextTransform t);
    static void SetHindiTransform(TextTransform t);

    // System-font mode: drawn with the platform's font (the engine's default font here).
    bool useSystemFont() const { return systemFont_; }
    void SetUseSystemFont(bool on);
    void SetSystemFontMaterial(std::shared_ptr<Material> m);

    // The text as laid out (prepared, wrapped, masked), and its size.
    const std::string& processedText();
    Vector2 relativeSize() const override;
    Vector2 printedSize() const;
    // Lines of the processed text.
    int lineCount();

    std::shared_ptr<Material> material() const override;
    std::shared_ptr<Texture> mainTexture() const override;
    void MakePixelPerfect() override;
    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override;

    // The TrueType layout in use (the engine's unless the game set its own).
    static UITrueTypeLayout& trueTypeLayout();
    static void SetTrueTypeLayout(std::shared_ptr<UITrueTypeLayout> layout);

    // Text preparation: escapes, then the Arabic and Hindi transforms by the flags.
    std::string PrepareText(const std::string& text) const;

protected:
    void OnUpdate() override;

private:
    void Dirty() { textDirty_ = true; MarkAsChanged(); }
    void ProcessText() const;
    // The processed text cut to fit maxW (line units) at the floor share of its size.
    std::string Cut(float maxW, float floor) const;
    Vector2 Measure(const std::string& processed) const;
    // The Arabic and Hindi transforms, by the flags.
    std::string Shape(std::string text) const;
    std::shared_ptr<Font> activeTrueType() const;
    int fontSizePx() const;

    std::string text_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<Font> ttf_;
    FontStyle fontStyle_ = FontStyle::Normal;
    int lineWidth_ = 0;
    int maxLineCount_ = 0;
    Overflow overflow_ = Overflow::ClampContent;
    float minShrink_ = 0.75f;
    bool password_ = false;
    bool showLastChar_ = false;
    bool encoding_ = true;
    SymbolStyle symbols_ = SymbolStyle::Uncolored;
    Effect effect_ = Effect::None;
    Color effectColor_ = Color::black();
    Vector2 effectDistance_{1.0f, 1.0f};
    bool fixArabic_ = false;
    bool fixHindi_ = false;
    bool systemFont_ = false;

    mutable bool textDirty_ = true;
    mutable std::string processed_;
    mutable Vector2 size_{1.0f, 1.0f};
    mutable float shrink_ = 1.0f;
    mutable bool cut_ = false;
    mutable float lastScaleX_ = 0.0f;
    int atlasGeneration_ = -1;
};

} // namespace engine
