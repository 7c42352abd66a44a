#pragma once
// Buttons that write a profile preference on a click: a fixed value, or a label's text.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class UIButtonSetPlayerPref : public engine::Behaviour {
public:
    UIButtonSetPlayerPref();
    std::string key, val;

private:
    void OnClick();
};

class UIButtonSetPlayerPrefFromLabel : public engine::Behaviour {
public:
    UIButtonSetPlayerPrefFromLabel();
    UIButtonSetPlayerPrefFromLabel(const UIButtonSetPlayerPrefFromLabel&) = default;
    std::string key;
    engine::Ref<engine::UILabel> label;

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
};
