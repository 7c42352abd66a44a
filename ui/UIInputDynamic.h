#pragma once
// The game's text field: typed text shown through a dynamic label (so it gets the label's
// per-language font and style), from the toolkit's typed text on desktop-style platforms or
// from the platform's on-screen keyboard on phones. Text is UTF-8; lengths count characters.
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

namespace engine {
class TouchScreenKeyboard;
class UILabel;
}
class UILabelDynamic;

class UIInputDynamic : public engine::Behaviour {
public:
    // (current text, typed character) -> the character to insert, 0 to reject it.
    using Validator = std::function<char32_t(const std::string& text, char32_t ch)>;
    enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4,
                              PhonePad = 5, NamePhonePad = 6, EmailAddress = 7 };

    UIInputDynamic();
    UIInputDynamic(const UIInputDynamic&) = default;

    // The field whose submit message is being delivered.
    static engine::Ref<UIInputDynamic> current;
    engine::Ref<engine::UILabel> label;
    engine::Ref<UILabelDynamic> labelDynamic;
    int maxChars = 0;
    std::string caratChar = "|";
    Validator validator;
    KeyboardType type = KeyboardType::Default;
    bool isPassword = false;
    bool isMultiLine = false;
    engine::Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> eventReceiver;
    std::string functionName = "OnSubmit";
    std::string funcOnInputChanged;
    engine::Ref<engine::GameObject> inputChangeReceiver;
    std::string loadFromPrefKey;
    std::string saveToPrefKey;
    std::string mText;
    std::string mDefaultText;
    engine::Color mDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<engine::TouchScreenKeyboard> mKeyboard;
    bool mCursorVisible = false;

    const std::string& text() const { return mText; }
    void SetText(const std::string& value);
    bool selected() const;
    void SetSelected(bool value);

    void OnSelect(bool isSelected);
    void OnInput(std::string input);
    void Submit();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Init();
    void Select();
    void Deselect();
    void UpdateLabel();
    void ReadKeyboard();
    void PlaceComposition();
    void SendChanged(const std::string& character);
    // The dynamic label's key (the label's text without one), written the same way.
    std::string ShownKey() const;
    void ShowKey(const std::string& key);
    engine::Color ShownColor() const;
    void ShowColor(engine::Color c);
    bool Usable() const;
};
