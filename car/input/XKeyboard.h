#pragma once
// The rebinding screen: one XInputKey button per action shows the bound key; a click waits
// for the next free key the player releases.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/KeyCode.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

// One button per action; its object is named exactly like the action.
class XInputKey : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> nameLabel;
    engine::Ref<engine::UILabel> keyLabel;

    void Set();
    void OnClick();

protected:
    void OnActivated() override;
};

class XKeyboard : public engine::Behaviour {
public:
    std::vector<engine::Ref<XInputKey>> allKeys;   // collected on first use
    engine::Ref<engine::GameObject> info;          // the notice asking for a key
    std::string actiontochange;
    bool changenow = false;

    static engine::Ref<XKeyboard> _instance;
    static XKeyboard* instance();   // found in the open scene on first use

    void GetKeyForAction(const std::string& action);
    void SetPreset(const std::string& name);
    void Refresh();
    void Reset();
    std::string sanitycheck(engine::KeyCode key) const;
    // The first free key released this frame (mouse buttons and Escape skipped), else None.
    engine::KeyCode FetchKey();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};
