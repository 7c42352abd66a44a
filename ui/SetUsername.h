#pragma once
// Keeps a text field's text in a profile preference: shown when enabled, stored and flushed on
// submit and on every typed character. A masked field's text is never logged.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

struct MessageArg;
class UIInputDynamic;

class SetUsername : public engine::Behaviour {
public:
    SetUsername();
    SetUsername(const SetUsername&) = default;

    std::string profileKey;   // empty: the current profile
    std::string key;
    engine::Ref<UIInputDynamic> input;

    void RefreshText();
    void OnSubmit();
    void OnInputChanged(MessageArg character);

protected:
    void OnStart() override { RefreshText(); }
    void OnActivated() override { RefreshText(); }
    void RemapReferences(const engine::ReferenceMap& map) override;
};
