// Arbitrary bytes through the letter cases, the Hindi fix and the universal text's Arabic
// build at a size taken from the input: nothing may crash or hang, and the cased texts and
// the built right-to-left string are always valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/RectTransform.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphProvider.h"
#include "inhouse/TextCase.h"
#include "inhouse/UniversalText.h"

namespace {

using QVStandardExt::Arabize::TextCase;
using QVStandardExt::Arabize::UniversalText;

// Every code point from 32 up: a 6 x 8 glyph advancing 7 (space 3).
class Glyphs : public engine::GlyphProvider {
public:
    std::string familyName() const override { return "Fuzz"; }
    bool HasGlyph(char32_t cp) const override { return cp >= 32; }
    // Size and style are ignored, so the size the layout asks for never changes a glyph's
    // dimensions or advance.
    bool Render(char32_t cp, int, engine::FontStyle, engine::GlyphBitmap& out) override {
        out = {};
        out.advance = cp == U' ' ? 3.0f : 7.0f;
        if (cp != U' ') {
            out.width = 6;
            out.height = 8;
            out.bearingY = 7;
            // 48 is 6 x 8, one fully covered byte per pixel; a space keeps the empty bitmap and
            // only advances.
            out.coverage.assign(48, 255);
        }
        return true;
    }
    engine::FontMetrics Metrics(int) override { return {7.0f, -1.0f, 9.0f}; }
};

// A strict decoder that is independent of the code under test. It walks one character at a time
// and returns false at the first malformed one; an empty string is valid.
bool ValidUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes. A stray continuation
        // byte, or 0xF8 and above, gives -1.
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        // The last byte of the character must lie inside the string. A lone 0xC3 at index 0 has
        // extra 1, and 0 + 1 >= 1 rejects it before the loop reads past the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. For C3 A9 this gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
        // 0, below the 0x80 that a two-byte form must reach.
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The scene is built once and the same component serves every input, so each run must overwrite
// the text, case and size left by the one before.
UniversalText* Text() {
    static UniversalText* text = [] {
        // The engine has to be running before the first object is created.
        engine::Engine::Init(std::make_shared<engine::ManualClock>());
        auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        engine::GameObject* object = engine::GameObject::Create("Text");
        object->transform()->SetParent(canvas->transform(), false);
        auto* t = object->AddComponent<UniversalText>();
        t->font = std::make_shared<engine::Font>(std::make_shared<Glyphs>(), 12);
        t->fontSize = 12;
        // Shut down before the statics the objects above made (registered after them).
        std::atexit([] { engine::Engine::Shutdown(); });
        return t;
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    UniversalText* t = Text();
    // Widths run from 0 to 1020 in steps of 4 and heights from 0 to 510 in steps of 2, so an empty
    // rectangle is tried too.
    const float width = static_cast<float>(data[0]) * 4.0f, height = static_cast<float>(data[1]) * 2.0f;
    t->charCase = static_cast<UniversalText::CharCase>(data[2] % 5);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    // The cased texts must be valid even when the input is not.
    for (const std::string& cased :
         {TextCase::ToLower(text), TextCase::ToUpper(text), TextCase::ToTitleCase(text), TextCase::ToSentenceCase(text)})
        if (!ValidUtf8(cased)) std::abort();
    const std::string fixed = UniversalText::HindiFixer(text);
    // The Hindi fix is held to less: it must keep valid text valid, but may pass broken bytes
    // through.
    if (ValidUtf8(text) && !ValidUtf8(fixed)) std::abort();
    t->text = text;
    t->GetComponent<engine::RectTransform>()->sizeDelta = engine::Vector2(width, height);
    engine::CanvasMesh mesh;
    t->PopulateMesh(mesh);
    if (!ValidUtf8(t->arabicStr)) std::abort();
    // Building the mesh must leave the source text as it was set.
    if (t->text != text) std::abort();
    return 0;
}
