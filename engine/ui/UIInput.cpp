/*
 * Keeps the typed text apart from what the label shows: edits change text_, and UpdateLabel
 * derives the display from it. Whether the field is selected is not stored here but asked of
 * UICamera. Typed characters go from OnInput to Append, which edits the text or submits it.
 * Handlers called on the way may destroy the field, so Append and Submit watch it through a Ref.
 */
#include "engine/ui/UIInput.h"

#include "engine/GameObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"

namespace engine {

UIInput* UIInput::current = nullptr;

UIInput::UIInput() {
    RegisterMessage("OnSelect", &UIInput::OnSelect);
    RegisterMessage("OnInput", &UIInput::OnInput);
}

// Runs once, from OnStart or from an earlier SetText or OnSelect, so that the label's original
// text and color are saved before either overwrites them.
void UIInput::Init() {
    if (inited_) return;
    inited_ = true;
    if (!label) label = GetComponentInChildren<UILabel>(true);
    if (!label) return;
    defaultText_ = label->text();
    defaultColor_ = label->color();
    label->SetSupportEncoding(false);
    if (useLabelTextAtStart) text_ = label->text();
}

void UIInput::OnDeactivated() {
    if (selected()) UICamera::SetSelectedObject(nullptr);
}

bool UIInput::selected() const { return UICamera::selectedObject() == gameObject(); }

void UIInput::SetSelected(bool s) {
    if (s) UICamera::SetSelectedObject(gameObject());
    else if (selected()) UICamera::SetSelectedObject(nullptr);
}

void UIInput::SetText(const std::string& t) {
    Init();
    text_ = t;
    if (maxChars > 0) {
        // The limit counts characters, not bytes, so a cut cannot split a multi-byte character.
        std::u32string u = UIText::Decode(text_);
        if (static_cast<int>(u.size()) > maxChars) text_ = UIText::Encode(u.substr(0, static_cast<std::size_t>(maxChars)));
    }
    UpdateLabel();
}

void UIInput::OnSelect(bool isSelected) {
    Init();
    if (!label || !enabled() || !gameObject()->activeInHierarchy()) return;
    if (isSelected) {
        if (text_.empty() && label->text() == defaultText_) label->SetText("");
        label->SetColor(activeColor);
    } else if (text_.empty()) {
        label->SetText(defaultText_);
        label->SetColor(defaultColor_);
        // Returns early because UpdateLabel would replace the default text with the empty text_.
        return;
    }
    UpdateLabel();
}

void UIInput::RemapReferences(const ReferenceMap& map) {
    map.Remap(label);
    map.Remap(eventReceiver);
}

void UIInput::OnInput(std::string input) {
    if (!selected() || !enabled() || !gameObject()->activeInHierarchy()) return;
    Append(input);
}

void UIInput::Append(const std::string& input) {
    Ref<UIInput> self(this);
    for (char32_t c : UIText::Decode(input)) {
        // The previous character's message may have destroyed the field, so this comes before
        // members are touched.
        if (!self) return;
        if (c == '\b') {
            if (text_.empty()) continue;
            std::u32string u = UIText::Decode(text_);
            u.pop_back();
            text_ = UIText::Encode(u);
            gameObject()->SendMessage("OnInputChanged", Value(this), SendMessageOptions::DontRequireReceiver);
        } else if (c == '\r' || c == '\n') {
            Submit();
            // Whatever follows the line break in the same input is dropped.
            return;
        } else if (c >= ' ') {
            if (validator) c = validator(text_, c);
            if (c == 0) continue;
            if (maxChars > 0 && static_cast<int>(UIText::Decode(text_).size()) >= maxChars) continue;
            UIText::Append(text_, c);
            gameObject()->SendMessage("OnInputChanged", Value(this), SendMessageOptions::DontRequireReceiver);
        }
    }
    if (self) UpdateLabel();
}

void UIInput::Submit() {
    Ref<UIInput> self(this);
    current = this;
    GameObject* receiver = eventReceiver ? eventReceiver.get() : gameObject();
    if (receiver && !functionName.empty()) receiver->SendMessage(functionName, SendMessageOptions::DontRequireReceiver);
    if (self) onSubmit.Raise(text_);
    // Cleared even if the field is gone, so current does not dangle.
    current = nullptr;
    if (self) SetSelected(false);
}

void UIInput::UpdateLabel() {
    if (!label) return;
    // One star per character, not per byte.
    std::string shown = isPassword ? std::string(UIText::Decode(text_).size(), '*') : text_;
    if (selected()) shown += caratChar;
    label->SetText(shown);
}

} // namespace engine
