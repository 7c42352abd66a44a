/*
 * Pushes the stored key, font choice, colours and layout onto the toolkit label. Set does all the
 * styling: the text, colour and effect setters store a value and call it, as do OnLocalize and the
 * static Refresh, while SetLanguage only stores the code until the next Set. The label is found or
 * added on demand, dropped on deactivation and styled again on the next activation.
 */
#include "ui/UILabelDynamic.h"

#include <exception>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/ui/UILabel.h"
#include "startup/QualityManager.h"
#include "ui/LabelStyling.h"

namespace {

float SquaredDistance(engine::Color a, engine::Color b) {
    float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

std::string UILabelDynamic::FontFor(const std::vector<FontsAtlas>& fonts, LanguageCode language) {
    if (fonts.empty()) return "";
    // N counts as English; a language without an entry falls back to the first font in the list.
    if (language == LanguageCode::N) language = LanguageCode::EN;
    for (const auto& f : fonts)
        if (f.language == language) return f.font;
    return fonts.front().font;
}

engine::UILabel* UILabelDynamic::Label() {
    if (!label) {
        auto* found = GetComponent<engine::UILabel>();
        if (!found && gameObject()) found = gameObject()->AddComponent<engine::UILabel>();
        label = found;
    }
    return label.get();
}

void UILabelDynamic::SetTextKey(const std::string& key) {
    if (key == textKey) return;
    textKey = key;
    Set();
}

void UILabelDynamic::SetColor(engine::Color c) {
    // Colours closer than about 0.00001 count as equal, which spares a full restyle for rounding
    // noise.
    if (SquaredDistance(c, _color) < 1e-10f) return;
    _color = c;
    Set();
}

void UILabelDynamic::SetEffect(Effect e) {
    if (e == _effect) return;
    _effect = e;
    Set();
}

void UILabelDynamic::SetEffectColor(engine::Color c) {
    _effectColor = c;
    Set();
}

bool UILabelDynamic::FixArabic() const { return label ? label->fixArabic() : false; }

void UILabelDynamic::SetFixArabic(bool on) {
    if (label) label->SetFixArabic(on);
}

void UILabelDynamic::Set() {
    const std::string fontName = FontFor(fonts, _language);
    engine::UILabel* l = Label();
    if (!l) return;
    // Without fonts the key is shown literally and only the colour is applied; type, effect and
    // layout are skipped.
    if (fontName.empty()) {
        l->SetText(textKey);
        l->SetColor(_color);
        return;
    }
    l->SetFixArabic(fixArabic);
    std::shared_ptr<engine::Asset> font;
    try {
        font = LabelStyling::LoadFont("theme1/" + QualityManager::gui_theme_reselution + "/" + fontName);
    } catch (const std::exception& e) {
        // A failed load is logged and leaves font null, so ApplyFont decides whether styling goes
        // on.
        Debug::LogException(e, this);
    }
    // When the font is not applied, the text, effect, colour and layout set below stay as they
    // were.
    if (!LabelStyling::ApplyFont(*l, font)) return;
    LabelStyling::ApplyText(*l, static_cast<int>(type), textKey, defaultValue);
    l->SetEffectStyle(static_cast<engine::UILabel::Effect>(_effect));
    l->SetEffectColor(_effectColor);
    l->SetColor(_color);
    l->SetPassword(password);
    l->SetLineWidth(engine::Mathf::RoundToInt(lineWidth));
    l->SetMaxLineCount(lineCount);
    l->SetPivot(pivot);
}

void UILabelDynamic::Refresh() {
    for (auto* d : engine::FindObjectsOfType<UILabelDynamic>()) d->Set();
}

void UILabelDynamic::OnCreate() {
    RegisterMessage("OnLocalize", &UILabelDynamic::OnLocalize);
    if (!label) Set();
}

void UILabelDynamic::OnActivated() {
    // OnDeactivated let go of the label, so this finds it again and applies values changed in the
    // meantime.
    if (!label) Set();
    if (label) label->SetEnabled(true);
}

void UILabelDynamic::OnDeactivated() {
    if (!label) Set();
    if (label) label->SetEnabled(false);
    label = nullptr;
}

void UILabelDynamic::OnDestroyed() { label = nullptr; }

void UILabelDynamic::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
