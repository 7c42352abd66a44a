#pragma once
// The platform's on-screen keyboard of phones. Nothing is drawn here: the platform (or a test)
// types into the open keyboard with SetText and finishes it with Finish; the game reads text()
// each frame and done() once the player pressed the keyboard's done key.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TouchScreenKeyboard {
public:
    // Kinds of keyboard: Default 0, ASCIICapable 1, NumbersAndPunctuation 2, URL 3,
    // NumberPad 4, PhonePad 5, NamePhonePad 6, EmailAddress 7.
    static std::shared_ptr<TouchScreenKeyboard> Open(const std::string& text, int keyboardType = 0,
                                                     bool autocorrection = true, bool multiline = false,
                                                     bool secure = false);
    // The keyboard opened last while it is still shown; none otherwise.
    static std::shared_ptr<TouchScreenKeyboard> Visible();
    // A physical keyboard typing into the shown keyboard (the desktop window): text is
    // appended, "\b" removes the last character, "\n" or "\r" finishes a single-line keyboard.
    // False when no keyboard is shown.
    static bool TypeIntoVisible(std::string_view typed);

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    bool done() const { return done_; }
    bool active() const { return active_; }
    // Hidden without being done.
    void Close();
    // The player's done key: done, no longer shown.
    void Finish();

    int keyboardType() const { return type_; }
    bool autocorrection() const { return autocorrection_; }
    bool multiline() const { return multiline_; }
    bool secure() const { return secure_; }

private:
    std::string text_;
    int type_ = 0;
    bool autocorrection_ = true;
    bool multiline_ = false;
    bool secure_ = false;
    bool active_ = true;
    bool done_ = false;
};

} // namespace engine
