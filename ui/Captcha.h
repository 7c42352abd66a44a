#pragma once
// A typed-characters check: shows a random challenge in the captcha dialog; the right answer
// tells the callback, a wrong one shows the same challenge again a second later.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GuiManager;

class Captcha : public engine::Behaviour {
public:
    using CaptchaCallBack = std::function<void(bool success)>;

    Captcha();
    Captcha(const Captcha&) = default;

    static constexpr int kMaxLength = 32;
    static constexpr float kRetryDelay = 1.0f;

    static engine::Ref<Captcha> Instance;
    static CaptchaCallBack _CaptchaCallBackDelegate;

    int CaptchaLength = 5;
    std::string captchaString;
    engine::Ref<GuiManager> gui;

    static void SetCallBack(CaptchaCallBack callback);
    void Show(CaptchaCallBack callback);
    void InvalidCaptcha();
    void OnOK(std::string captcha);
    void OnCancel(std::string captcha);

protected:
    void OnCreate() override;
};
