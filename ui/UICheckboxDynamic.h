#pragma once
// A checkbox whose state is a "true"/"false" preference; a change is sent to a target by name.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIBoxCollider;
}
class UITextureDynamic;

class UICheckboxDynamic : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> checkmark;
    std::string checkKey;          // empty: not persisted
    bool isChecked = false;
    engine::Ref<engine::GameObject> target;
    std::string functionName;
    std::string defaultValue = "false";
    bool usePlayerPrefs = false;   // the engine's store instead of the profile's
    engine::Ref<engine::UIBoxCollider> _collider;
    bool useDefault = true;

    // True without a collider or with a disabled one.
    bool readOnly() const;
    void SetReadOnly(bool on);

    void updateCheckbox(bool flag, bool doCallBack);
    void SetValue(bool value, bool doCallBack);
    void OnClick();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Load();
    void Persist();
};
