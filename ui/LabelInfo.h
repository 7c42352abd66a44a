#pragma once
// A label's look in one language, as a per-language layout keeps it.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/ui/UILabel.h"

struct LabelInfo {
    std::shared_ptr<engine::UIFont> font;        // used when trueTypeFont is empty
    std::shared_ptr<engine::Font> trueTypeFont;
    std::string text;
    float lineWidth = 0.0f;
    int lineCount = 0;
    int depth = 0;
    bool password = false;
    bool encoding = true;
    bool fixArabic = false;
    bool fixHindi = false;
    engine::SymbolStyle symbols = engine::SymbolStyle::Uncolored;
    engine::UILabel::Effect effect = engine::UILabel::Effect::None;
    engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center;
    engine::Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
};
