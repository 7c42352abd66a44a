#pragma once
// A race item button: normal, disabled, in-use and not-in-use pictures, a count or text
// label, and its touch area (the box collider on the button).
#include <climits>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UILabelDynamic;
class UITextureDynamic;
namespace engine { class UIBoxCollider; }

class ProgressButton : public engine::Behaviour {
public:
    ProgressButton() = default;
    ProgressButton(const ProgressButton& o) = default;

    engine::Ref<UITextureDynamic> icon, icon_d, icon_inuse, icon_notinuse;
    engine::Ref<UILabelDynamic> label;
    int lastInt = INT_MAX;   // the number last shown

    void MakeEnabled();
    void MakeDisabled();
    void InUse();
    void NotInUse();
    // Shows the number unless it is the one shown already.
    void SetLabel(int number);
    void SetLabel(const std::string& text);

    engine::UIBoxCollider* collider() const;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show(bool normal, bool disabled, bool inUse, bool notInUse, bool touch);
};
