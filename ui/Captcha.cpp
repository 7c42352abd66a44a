/*
 * Runs a challenge and answer loop through GuiManager's dialog. Show stores the callback, cuts a
 * challenge from a new GUID and opens the dialog; OnOK compares the reply, then either calls back
 * or schedules InvalidCaptcha to reopen the dialog with the same string. The callback is static,
 * so a later Show on another instance replaces it.
 */
#include "ui/Captcha.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "ui/GuiManager.h"

engine::Ref<Captcha> Captcha::Instance;
Captcha::CaptchaCallBack Captcha::_CaptchaCallBackDelegate;

namespace {

// Drops dashes and braces and lowers A to F, so the challenge has one form whatever the GUID's
// format.
std::string HexDigits(const std::string& guid) {
    std::string out;
    for (char c : guid)
        if (c != '-' && c != '{' && c != '}') out += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return out;
}

} // namespace

Captcha::Captcha() {
    RegisterMessage("OnOK", &Captcha::OnOK);
    RegisterMessage("OnCancel", &Captcha::OnCancel);
    RegisterMessage("InvalidCaptcha", &Captcha::InvalidCaptcha);
}

void Captcha::OnCreate() { Instance = this; }

void Captcha::SetCallBack(CaptchaCallBack callback) { _CaptchaCallBackDelegate = std::move(callback); }

void Captcha::Show(CaptchaCallBack callback) {
    SetCallBack(std::move(callback));
    int length = CaptchaLength;
    if (length < 1 || length > kMaxLength) {
        // A length of 0 becomes 1 and 40 becomes 32; a negative one would turn huge in the size_t
        // cast below.
        length = std::clamp(length, 1, kMaxLength);
        Debug::LogWarning("Captcha : CaptchaLength " + std::to_string(CaptchaLength) + " is outside 1 to 32, using " +
                          std::to_string(length));
    }
    captchaString = HexDigits(ConfigFile::NewGuid()).substr(0, static_cast<std::size_t>(length));
    if (!gui) gui = engine::FindObjectOfType<GuiManager>();
    GuiManager::ShowCaptchaMessage(gameObject(), captchaString);
}

void Captcha::InvalidCaptcha() { GuiManager::ShowCaptchaMessage(gameObject(), captchaString); }

void Captcha::OnOK(std::string captcha) {
    // While no challenge is set, an empty reply must not count as a match.
    if (!captchaString.empty() && captcha == captchaString) {
        Debug::Log("Captcha Successfull");
        if (_CaptchaCallBackDelegate) {
            // Calls a copy, so the callback may replace the stored delegate while it runs.
            auto callback = _CaptchaCallBackDelegate;
            callback(true);
        }
        return;
    }
    Debug::Log("Captcha Invalid");
    Invoke("InvalidCaptcha", kRetryDelay);
}

void Captcha::OnCancel(std::string) {}
