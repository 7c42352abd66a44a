/*
 * Collects typed text in mText and shows it through the dynamic label, or the plain label when
 * there is none. Select takes the shown text as the starting value, then opens the on-screen
 * keyboard on mobile platforms or turns on IME input elsewhere. After that OnInput edits mText
 * character by character, while on mobile OnFrame polls the keyboard through ReadKeyboard. Both
 * paths filter through the validator and refresh the display with UpdateLabel; Submit messages the
 * receiver and drops the selection. Callbacks may destroy the field, so these methods hold a Ref
 * to it and test that afterwards.
 */
#include "ui/UIInputDynamic.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "ui/TypedText.h"
#include "ui/UILabelDynamic.h"

engine::Ref<UIInputDynamic> UIInputDynamic::current;

UIInputDynamic::UIInputDynamic() {
    RegisterMessage("OnSelect", &UIInputDynamic::OnSelect);
    RegisterMessage("OnInput", &UIInputDynamic::OnInput);
}

std::string UIInputDynamic::ShownKey() const {
    if (labelDynamic) return labelDynamic->TextKey();
    return label ? label->text() : std::string();
}

void UIInputDynamic::ShowKey(const std::string& key) {
    if (labelDynamic) labelDynamic->SetTextKey(key);
    else if (label) label->SetText(key);
}

engine::Color UIInputDynamic::ShownColor() const {
    if (labelDynamic) return labelDynamic->color();
    return label ? label->color() : engine::Color::white();
}

void UIInputDynamic::ShowColor(engine::Color c) {
    if (labelDynamic) labelDynamic->SetColor(c);
    else if (label) label->SetColor(c);
}

bool UIInputDynamic::Usable() const { return label && enabled() && gameObject()->activeInHierarchy(); }

bool UIInputDynamic::selected() const { return engine::UICamera::selectedObject() == gameObject(); }

void UIInputDynamic::SetSelected(bool value) {
    // Clears the selection only when this field holds it, so deselecting one field leaves
    // another's selection alone.
    if (value) engine::UICamera::SetSelectedObject(gameObject());
    else if (selected()) engine::UICamera::SetSelectedObject(nullptr);
}

void UIInputDynamic::OnCreate() {
    // Keys typed into a selected field are its own: Space and Return press no button then.
    engine::UICamera::SetTextFieldTest(
        [](const engine::GameObject* go) { return go->GetComponent<UIInputDynamic>() != nullptr; });
    Init();
}

void UIInputDynamic::Init() {
    if (!label) label = GetComponentInChildren<engine::UILabel>(true);
    if (!label) return;
    if (!labelDynamic) labelDynamic = label->gameObject()->GetComponent<UILabelDynamic>();
    // The preference must be shown before the defaults are read, so that the loaded text becomes
    // mDefaultText.
    if (!loadFromPrefKey.empty()) ShowKey(PlayerPrefsWrapper::GetString(loadFromPrefKey, ""));
    mDefaultText = ShownKey();
    mDefaultColor = ShownColor();
    label->SetSupportEncoding(false);
}

void UIInputDynamic::OnActivated() {
    if (selected()) OnSelect(true);
}

void UIInputDynamic::OnDeactivated() {
    // Goes straight to Deselect, because OnSelect acts only on a field that is enabled and active.
    if (selected() && label) Deselect();
}

void UIInputDynamic::SetText(const std::string& value) {
    mText = value;
    if (!label) return;
    label->SetSupportEncoding(false);
    // The caret is added to the display only; mText holds the bare value.
    ShowKey(selected() ? value + caratChar : value);
    label->SetShowLastPasswordChar(true);
    ShowColor(selected() || value != mDefaultText ? activeColor : mDefaultColor);
}

void UIInputDynamic::OnSelect(bool isSelected) {
    if (!Usable()) return;
    if (isSelected) Select();
    else Deselect();
}

void UIInputDynamic::Select() {
    // Editing starts from what the label shows now, so text written to the label by others is
    // picked up.
    mText = mDefaultText = ShownKey();
    ShowColor(activeColor);
    if (isPassword && !label->password()) {
        label->SetSupportEncoding(false);
        label->SetPassword(true);
        label->SetMaxLineCount(1);
    }
    if (engine::Application::isMobilePlatform()) {
        mKeyboard = engine::TouchScreenKeyboard::Open(mText, static_cast<int>(type), true, isMultiLine, isPassword);
    } else {
        engine::Input::SetImeCompositionMode(engine::IMECompositionMode::On);
        PlaceComposition();
    }
    UpdateLabel();
}

void UIInputDynamic::Deselect() {
    // A closed keyboard stays remembered until it reports done.
    if (mKeyboard) mKeyboard->Close();
    // Writes the full text back, since UpdateLabel may have left only its last wrapped line on a
    // single-line label.
    if (!mText.empty()) {
        ShowKey(mText);
    } else if (label->password()) {
        label->SetSupportEncoding(false);
        label->SetPassword(false);
        label->SetMaxLineCount(1);
    }
    engine::Input::SetImeCompositionMode(engine::IMECompositionMode::Off);
}

void UIInputDynamic::PlaceComposition() {
    engine::Camera* camera = engine::UICamera::currentCamera;
    if (!camera)
        if (engine::UICamera* ui = engine::UICamera::FindCameraForLayer(label->gameObject()->layer()))
            camera = ui->cachedCamera();
    if (!camera) return;
    const engine::Vector2 offset = label->pivotOffset();
    // The point is built in the label's own space from its pivot offset and height, then taken
    // through world space to the screen position the IME expects.
    const engine::Vector3 local(offset.x, offset.y + label->relativeSize().y, 0.0f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(label->transform()->TransformPoint(local));
    engine::Input::SetCompositionCursorPos({screen.x, screen.y});
}

void UIInputDynamic::OnInput(std::string input) {
    if (engine::Application::isMobilePlatform()) return;
    if (!selected() || !enabled() || !gameObject()->activeInHierarchy()) return;
    const engine::Ref<UIInputDynamic> self(this);
    // One message can carry several characters: "ab" followed by a backspace leaves "a" and sends
    // three change messages.
    for (char32_t c : TypedText::Decode(input)) {
        if (c == '\r' || c == '\n') {
            if (!isMultiLine) {
                // The label is not updated, but the submitted text keeps the field's limit.
                if (maxChars > 0) mText = TypedText::FirstCharacters(mText, static_cast<std::size_t>(maxChars));
                // Submitting ends the loop, so characters after the line break in the same input
                // are dropped.
                Submit();
                return;
            }
            mText += static_cast<char>(c);
        } else if (c == '\b') {
            if (mText.empty()) continue;
            TypedText::RemoveLast(mText);
            SendChanged("\b");
        } else if (!TypedText::IsControl(c)) {
            // The validator sees the text so far and may swap the character; 0 drops it without a
            // change message.
            if (validator) c = validator(mText, c);
            if (c == 0 || !self) continue;
            const std::string character = TypedText::Encode(c);
            mText += character;
            SendChanged(character);
        }
        if (!self) return;
    }
    // The limit is applied once per input: with maxChars 3, "ab" plus typed "cde" ends as "abc".
    UpdateLabel();
}

void UIInputDynamic::SendChanged(const std::string& character) {
    // Without an inputChangeReceiver the message goes to the field's own object, unlike
    // funcOnInputChanged, which needs a receiver.
    engine::GameObject* receiver = inputChangeReceiver ? inputChangeReceiver.get() : gameObject();
    receiver->SendMessage("OnInputChanged", engine::Value(character), engine::SendMessageOptions::DontRequireReceiver);
}

void UIInputDynamic::UpdateLabel() {
    if (maxChars > 0) mText = TypedText::FirstCharacters(mText, static_cast<std::size_t>(maxChars));
    if (!label) return;
    if (const std::shared_ptr<engine::UIFont> font = label->font()) {
        label->SetSupportEncoding(false);
        const float scale = label->transform()->localScale().x;
        // Converts the line width to the label's unscaled units: 200 at scale 20 gives 10. A scale
        // of zero or less gives width 0 instead of a bad division.
        const float width = scale > 0.0f ? static_cast<float>(label->lineWidth()) / scale : 0.0f;
        std::string shown = font->WrapText(mText, width, 0, false);
        // A single-line label shows just the part after the last wrap, so the end being typed
        // stays visible: "hello\nworld" shows "world".
        if (label->maxLineCount() == 1)
            if (const auto lastBreak = shown.rfind('\n'); lastBreak != std::string::npos) shown.erase(0, lastBreak + 1);
        ShowKey(shown);
        if (!saveToPrefKey.empty()) PlayerPrefsWrapper::SetString(saveToPrefKey, ShownKey());
    }
    if (inputChangeReceiver && !funcOnInputChanged.empty())
        inputChangeReceiver->SendMessage(funcOnInputChanged, engine::SendMessageOptions::DontRequireReceiver);
}

void UIInputDynamic::OnFrame() {
    // A keyboard that is done is read once more, to fetch its final text and submit it.
    if (mKeyboard && (mKeyboard->active() || mKeyboard->done())) ReadKeyboard();
}

void UIInputDynamic::ReadKeyboard() {
    // The local pointer keeps the keyboard alive after mKeyboard is cleared or replaced during the
    // callbacks below.
    const std::shared_ptr<engine::TouchScreenKeyboard> keyboard = mKeyboard;
    const engine::Ref<UIInputDynamic> self(this);
    if (keyboard->text() != mText) {
        // The whole text is filtered afresh, so the validator sees only the characters accepted
        // before the current one.
        std::string rebuilt;
        for (char32_t c : TypedText::Decode(keyboard->text())) {
            const bool lineBreak = c == '\n' && isMultiLine;
            if (TypedText::IsControl(c) && !lineBreak) continue;
            if (validator) c = validator(rebuilt, c);
            if (!self) return;
            if (c != 0) rebuilt += TypedText::Encode(c);
        }
        mText = rebuilt;
        // Hands the filtered text back, so rejected characters vanish from the keyboard's own text
        // too.
        if (mText != keyboard->text()) keyboard->SetText(mText);
        UpdateLabel();
        if (!self) return;
    }
    if (keyboard->done()) {
        // Forgotten before Submit, so one finished keyboard submits once.
        mKeyboard = nullptr;
        Submit();
    }
}

void UIInputDynamic::Submit() {
    const engine::Ref<UIInputDynamic> self(this);
    // Set just for the delivery, so that the receiver can tell which field is submitting.
    current = this;
    if (!eventReceiver) eventReceiver = gameObject();
    if (!functionName.empty()) eventReceiver->SendMessage(functionName, engine::SendMessageOptions::DontRequireReceiver);
    current = nullptr;
    // The receiver may have destroyed the field, so the selection is dropped only if it still
    // exists.
    if (self) SetSelected(false);
}

void UIInputDynamic::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(labelDynamic);
    map.Remap(eventReceiver);
    map.Remap(inputChangeReceiver);
}
