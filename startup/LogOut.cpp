/*
 * Shows either the login or the logout label to match the platform's sign-in state, and switches
 * that state on a click. OnClick only asks NetworkChecker to act; the labels follow when
 * SignInCallBack runs SetLoginState.
 */
#include "startup/LogOut.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"
#include "ui/UITextureDynamic.h"

engine::Ref<LogOut> LogOut::Instance;

void LogOut::OnCreate() {
    Instance = this;
    RegisterMessage("OnClick", &LogOut::OnClick);
}

void LogOut::FindParts() {
    // The search starts from the registered Instance, which may be another object than this one.
    // Parts already found are kept.
    const engine::Component* root = Instance ? static_cast<const engine::Component*>(Instance.get()) : this;
    if (!loginLabel) loginLabel = ZDUtiles::findChildByName<engine::UILabel>(root, "Login");
    if (!logoutLabel) logoutLabel = ZDUtiles::findChildByName<engine::UILabel>(root, "Logout");
}

void LogOut::OnStart() {
    FindParts();
    if (!icon) {
        const engine::Component* root = Instance ? static_cast<const engine::Component*>(Instance.get()) : this;
        icon = ZDUtiles::findChildByName<UITextureDynamic>(root, "icon");
    }
    if (icon) icon->SetFile("Skorvane/LogOut");
    SetLoginState();
    signIn_ = NetworkChecker::SignInCallBack.Subscribe([this] { SetLoginState(); });
}

void LogOut::OnDestroyed() {
    // The callback captures this, so it must not outlive the object.
    signIn_.Reset();
    if (Instance.get() == this) Instance = nullptr;
}

void LogOut::SetLoginState() {
    FindParts();
    // Without a login label neither label is touched; a missing logout label is tolerated.
    if (!loginLabel) {
        Debug::LogError("login label == null");
        return;
    }
    const bool signedIn = platform::GamesPlatform::IsSignedIn();
    loginLabel->gameObject()->SetActive(!signedIn);
    if (logoutLabel) logoutLabel->gameObject()->SetActive(signedIn);
}

void LogOut::OnClick() {
    // The state is read afresh from the platform, not inferred from the visible label.
    const bool signedIn = platform::GamesPlatform::IsSignedIn();
    Debug::Log(std::string("LoginState now : ") + (signedIn ? "True" : "False"));
    NetworkChecker* checker = NetworkChecker::Instance();
    if (!checker) return;
    if (signedIn) checker->SignOut();
    else checker->SignIn();
}
