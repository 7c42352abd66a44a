#pragma once
// A text field: selected through the toolkit (a press on its box), it takes typed text
// ("OnInput"), shows it in its label with a caret, limits it to maxChars, filters it through
// the validator and submits on Enter (functionName to eventReceiver, then onSubmit).
// Every edit sends "OnInputChanged" with the field to its own object.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"

namespace engine {

class UILabel;

class UIInput : public Behaviour {
public:
    enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress };
    // Returns the character to insert, or 0 to reject it.
    using Validator = std::function<char32_t(const std::string& text, char32_t ch)>;

    UIInput();
    UIInput(const UIInput& other) = default;

    Ref<UILabel> label;
    int maxChars = 0;                 // 0: no limit
    std::string caratChar = "|";
    Validator validator;
    KeyboardType type = KeyboardType::Default;
    bool isPassword = false;
    bool autoCorrect = false;
    bool useLabelTextAtStart = false;
    Color activeColor = Color::white();
    Ref<GameObject> eventReceiver;    // own object when unset
    std::string functionName = "OnSubmit";
    Event<std::string> onSubmit;

    // The field sending its submit right now.
    static UIInput* current;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    const std::string& defaultText() const { return defaultText_; }
    void SetDefaultText(const std::string& t) { defaultText_ = t; }
    bool selected() const;
    void SetSelected(bool selected);

    void RemapReferences(const ReferenceMap& map) override;

    virtual void OnSelect(bool isSelected);
    virtual void OnInput(std::string input);
    void Submit();

protected:
    void OnStart() override { Init(); }
    void OnDeactivated() override;
    void Init();
    void UpdateLabel();
    void Append(const std::string& input);

    std::string text_;
    std::string defaultText_;
    Color defaultColor_ = Color::white();
    bool inited_ = false;
};

} // namespace engine
