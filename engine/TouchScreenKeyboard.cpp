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

void TouchScreenKeyboard::Close() { active_ = false; }

void TouchScreenKeyboard::Finish() {
    active_ = false;
    done_ = true;
}

} // namespace engine
