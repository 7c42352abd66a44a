#pragma once
// The menus' sign-in / sign-out button: shows "Login" while signed out and "Logout" while
// signed in, and follows every sign-in change.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UITextureDynamic;

class LogOut : public engine::Behaviour {
public:
    static engine::Ref<LogOut> Instance;

    engine::Ref<engine::UILabel> loginLabel;
    engine::Ref<engine::UILabel> logoutLabel;
    engine::Ref<UITextureDynamic> icon;

    void SetLoginState();
    void OnClick();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void FindParts();
    engine::EventToken signIn_;
};
