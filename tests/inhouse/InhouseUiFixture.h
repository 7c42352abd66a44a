#pragma once
// Tests of the in-house interface pieces: a canvas fixture with the library's state reset,
// the default table of five languages (EN, AR, UR, HI, FIL) and resources registered by the
// test removed again afterwards; texts are measured with a fake glyph provider.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphProvider.h"
#include "inhouse/FontLocalizer.h"
#include "inhouse/GraphicTheme.h"
#include "inhouse/Localization.h"
#include "inhouse/PanelFadeEffect.h"
#include "support/CanvasFixture.h"

// Every code point from 32 up has a glyph (but those in missing): 8 x 12 pixels, an
// advance of 10 (space 5); metrics ascent 10, line height 12.
class AnyGlyphs : public engine::GlyphProvider {
public:
    explicit AnyGlyphs(std::u32string missing = U"#") : missing_(std::move(missing)) {}
    std::string familyName() const override { return "Any"; }
    bool HasGlyph(char32_t cp) const override { return cp >= 32 && missing_.find(cp) == std::u32string::npos; }
    bool Render(char32_t cp, int, engine::FontStyle, engine::GlyphBitmap& out) override {
        if (!HasGlyph(cp)) return false;
        out = {};
        out.advance = cp == U' ' ? 5.0f : 10.0f;
        if (cp != U' ') {
            out.width = 8;
            out.height = 12;
            out.bearingX = 1;
            out.bearingY = 10;
            out.coverage.assign(8 * 12, 255);
        }
        return true;
    }
    engine::FontMetrics Metrics(int) override { return {10.0f, -2.0f, 12.0f}; }

    static std::shared_ptr<engine::Font> Font(int size = 20) {
        return std::make_shared<engine::Font>(std::make_shared<AnyGlyphs>(), size);
    }

private:
    std::u32string missing_;
};

class InhouseUiFixture : public CanvasFixture {
protected:
    using Localization = QVStandardExt::Localize::Localization;
    using LanguageCode = QVStandardExt::Localize::LanguageCode;

    void SetUp() override {
        CanvasFixture::SetUp();
        ResetLibrary();
    }
    void TearDown() override {
        for (const std::string& name : registered_) engine::Resources::RegisterAsset(name, nullptr);
        ResetLibrary();
        CanvasFixture::TearDown();
    }
    static void ResetLibrary() {
        Localization::ResetForTests();
        QVStandardExt::Localize::FontLocalizer::ResetForTests();
        QVStandardExt::Theme::GraphicThemeSet::ResetForTests();
        QVStandardExt::HUD::PanelFadeEffect::Duration = 0.5f;
        engine::PlayerPrefs::DeleteAll();
        engine::Time::SetTimeScale(1.0f);
    }
    // A JSON text under the resource name.
    void Register(const std::string& name, const std::string& json) {
        registered_.push_back(name);
        engine::Resources::RegisterAsset(name, [json]() -> std::shared_ptr<engine::Asset> {
            return std::make_shared<engine::TextAsset>(json);
        });
    }
    // Any asset under the resource name (made anew at each load).
    void RegisterAsset(const std::string& name, std::shared_ptr<engine::Asset> asset) {
        registered_.push_back(name);
        engine::Resources::RegisterAsset(name, [asset]() { return asset; });
    }
    // The translation table: "Play" and "Shop" in five languages, and image names.
    Localization& Table() {
        Register("Localization", R"({"languages":["EN","AR","UR","HI","FIL"],"Items":[
          {"Key":"Play","Strings":["Play","\u0627\u0644\u0639\u0628","Khelo","Khelen","Laro"]},
          {"Key":"Shop","Strings":["Shop","\u0645\u062a\u062c\u0631","Dukan","Dukaan","Tindahan"]},
          {"Key":"flag","Strings":["flag_en","flag_ar","flag_ur","flag_hi","flag_fil"]}]})");
        Localization& table = *Localization::Instance();
        table.SetCurrentLanguage(LanguageCode::EN);
        return table;
    }
    engine::CanvasText* AddText(const std::string& name, const std::string& text, engine::Vector2 size = {400, 100},
                                engine::GameObject* parent = nullptr) {
        auto* rt = AddRect(name, size, {}, parent);
        auto* t = rt->gameObject()->AddComponent<engine::CanvasText>();
        t->font = font;
        t->fontSize = 20;
        t->text = text;
        return t;
    }

    std::shared_ptr<engine::Font> font = AnyGlyphs::Font();

private:
    std::vector<std::string> registered_;
};
