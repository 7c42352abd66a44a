#pragma once
// A label showing a translation key in the current language, in that script's theme font;
// it follows a language change on the next frame.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LanguageCode.h"

namespace engine {
class UILabel;
}

class ThemeText : public engine::Behaviour {
public:
    std::string key;
    int size = 24;
    // The width the text must keep within, in its parent's units: below 0 the free width of
    // the pressable or picture it sits on (theme::FreeWidth; none: unbounded), 0 unbounded.
    // A wider text is shrunk down to the theme's floor, then cut with an ellipsis; on a button
    // a text too tall for it is set smaller too.
    float boxWidth = -1.0f;
    engine::Ref<engine::UILabel> label;

    void SetKey(const std::string& k);
    // Shows the key's text now.
    void Apply();

protected:
    void OnActivated() override { Apply(); }
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    LanguageCode shown_ = LanguageCode::N;
};
