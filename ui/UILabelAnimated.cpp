#include "ui/UILabelAnimated.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"

void UILabelAnimated::Text(const std::string& value) {
    if (value == text_) return;
    text_ = value;
    if (auto* label = gameObject()->GetComponent<engine::UILabel>()) label->SetText(value);
    ++typingStarts;
}
