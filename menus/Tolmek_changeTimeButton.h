#pragma once
// The older menu's choosers that step through a list on each tap: race minutes, and any
// list of texts stored under a preference key and forwarded as a message.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class Tolmek_changeTimeButton : public engine::Behaviour {
public:
    Tolmek_changeTimeButton();
    Tolmek_changeTimeButton(const Tolmek_changeTimeButton&) = default;

    std::vector<int> times;   // minutes
    engine::Ref<engine::UILabel> timeLabel;

    void OnClick();

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class Tolmek_selectFromList : public engine::Behaviour {
public:
    Tolmek_selectFromList();
    Tolmek_selectFromList(const Tolmek_selectFromList&) = default;

    std::vector<std::string> list;   // "all", when there, is the last entry
    engine::Ref<engine::UILabel> label;
    std::string prefKey;
    engine::Ref<engine::GameObject> forwardTo;
    std::string function;

    void OnClick();
    // What the label's entry stands for: every entry but the last for "all", else itself.
    std::vector<std::string> Selection() const;

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show(const std::string& entry);
};

// Joins a hosted room through the online controller.
class ButtonMultiplayerJoin : public engine::Behaviour {
public:
    ButtonMultiplayerJoin();
    ButtonMultiplayerJoin(const ButtonMultiplayerJoin&) = default;
    void OnClick();
};
