#pragma once
// Small components that menu content carries: buttons left from earlier menus (they log that
// they are still in use), a click lock that never locks, the input-bound button, the slot
// filler label, the bloom-pulse button and a few plain data holders.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class UIButton;
class UIInput;
}
class HeartBeat;
class UICheckboxDynamic;

class UIClickParentLocker {
public:
    static bool executeClick(engine::GameObject* child) { return true; }
    static void clearClick(engine::GameObject* child) {}
};

class MoreGames : public engine::Behaviour {
public:
    MoreGames();
    MoreGames(const MoreGames&) = default;
    void ShowMoreGames();
};

// Both turn the garage interface off, close every screen and log that they are still used.
class PrivacyPolicyButton : public engine::Behaviour {
public:
    PrivacyPolicyButton();
    PrivacyPolicyButton(const PrivacyPolicyButton&) = default;
    void OnClick();
};

class SettingsButton : public engine::Behaviour {
public:
    SettingsButton();
    SettingsButton(const SettingsButton&) = default;
    void OnClick();
};

// The button shows only while the input holds text.
class ControllButtonByInput : public engine::Behaviour {
public:
    engine::Ref<engine::UIButton> button;
    engine::Ref<engine::UIInput> input;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;
};

class SettingsProfileButton : public engine::Behaviour {
public:
    SettingsProfileButton();
    SettingsProfileButton(const SettingsProfileButton&) = default;
    void OnPress(bool pressed);
    void onOK();

protected:
    void OnStart() override;
};

class InstantiatePrefab : public engine::Behaviour {
protected:
    void OnStart() override;
};

// Closes the achievement rules dialog.
class achievement_rules : public engine::Behaviour {
public:
    achievement_rules();
    achievement_rules(const achievement_rules&) = default;
    void OnOK();
};

class ShowEveryplay : public engine::Behaviour {
public:
    ShowEveryplay();
    ShowEveryplay(const ShowEveryplay&) = default;
    void Show();
    void OnClick();

protected:
    void OnStart() override;
};

// The "coming soon" label shows only in an otherwise empty slot.
class fixCommingSoon : public engine::Behaviour {
protected:
    void OnActivated() override;
};

// Each press pulses the garage's bloom.
class MainMenuButton : public engine::Behaviour {
public:
    MainMenuButton();
    MainMenuButton(const MainMenuButton&) = default;
    void OnPress(bool pressed);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::GameObject> heartBeat_;
};

// Data holders without behaviour.
class UIState : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> logScroller;
};

class InputSystemWarning : public engine::Behaviour {};

class MenuNode : public engine::Behaviour {
public:
    std::string sceneName;
};

class SwipeParticlesEmitter : public engine::Behaviour {
public:
    float baseSpeed = 4.0f;
    float swipeVelocityScale = 0.001f;
    void Emit(engine::Vector2 direction, float swipeVelocity) {}
};

class PCSettings : public engine::Behaviour {
public:
    engine::Ref<UICheckboxDynamic> motionBlur;
    static inline bool isMotionBlur = false;
};
