#pragma once
// Objects shown from a stored choice, and a label kept in step with a preference.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class ActivateFromPlayerPref : public engine::Behaviour {
public:
    struct Activator {
        std::string key;   // profile preference
        std::string val;   // the value that shows obj
        engine::Ref<engine::GameObject> obj;
    };
    std::vector<Activator> activators;

    // "DoActivate" reaches DoActivate, so a button that changes a preference can refresh it.
    ActivateFromPlayerPref();
    ActivateFromPlayerPref(const ActivateFromPlayerPref& o) = default;

    // Each activator's object is shown exactly when its preference (default empty) equals val.
    void DoActivate();

protected:
    void OnActivated() override;
    void OnStart() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class LabelPlayerPref : public engine::Behaviour {
public:
    std::string key;
    std::string defaultValue;
    engine::Ref<engine::UILabel> label;   // none: the label on this object
    std::string oldText;

protected:
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::UILabel* Label();
    void Show();
};
