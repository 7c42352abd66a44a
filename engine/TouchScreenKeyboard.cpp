/*
 * The keyboard opened last is remembered through a weak pointer, so whoever called Open keeps it
 * alive, and once the last shared pointer goes Visible finds nothing. Typing from a physical
 * keyboard reaches the text through Visible. Close and Finish both clear active_, but only Finish
 * sets done_.
 */
#include "engine/TouchScreenKeyboard.h"

namespace engine {
namespace {

std::weak_ptr<TouchScreenKeyboard>& LastOpened() {
    static std::weak_ptr<TouchScreenKeyboard> last;
    return last;
}

} // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text, int keyboardType,
                                                               bool autocorrection, bool multiline, bool secure) {
    // One keyboard is shown at a time: opening another hides the previous one.
    if (auto previous = LastOpened().lock()) previous->Close();
    auto keyboard = std::make_shared<TouchScreenKeyboard>();
    keyboard->text_ = text;
    keyboard->type_ = keyboardType;
    keyboard->autocorrection_ = autocorrection;
    keyboard->multiline_ = multiline;
    keyboard->secure_ = secure;
    LastOpened() = keyboard;
    return keyboard;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Visible() {
    auto keyboard = LastOpened().lock();
    return keyboard && keyboard->active_ ? keyboard : nullptr;
}

bool TouchScreenKeyboard::TypeIntoVisible(std::string_view typed) {
    const std::shared_ptr<TouchScreenKeyboard> keyboard = Visible();
    if (!keyboard) return false;
    std::string& text = keyboard->text_;
    for (char c : typed) {
        if (c == '\b') {
            // A whole character: its continuation bytes, then its first byte.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
            // A two-byte character loses its second byte in the loop above and its first byte
            // here; on empty text a backspace does nothing.
            if (!text.empty()) text.pop_back();
        } else if ((c == '\n' || c == '\r') && !keyboard->multiline_) {
            // The rest of typed is dropped once the keyboard is finished: "ab\ncd" appends only
            // "ab".
            keyboard->Finish();
            return true;
        } else {
            text.push_back(c);
        }
    }
    return true;
}

void TouchScreenKeyboard::Close() { active_ = false; }

void TouchScreenKeyboard::Finish() {
    active_ = false;
    done_ = true;
}

} // namespace engine
