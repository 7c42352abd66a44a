#pragma once
// A button with normal, disabled, in-use and not-in-use icons and a number label.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; class UIBoxCollider; }

class ProgressButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::GameObject> iconDisabled;
    engine::Ref<engine::GameObject> iconInUse;
    engine::Ref<engine::GameObject> iconNotInUse;
    engine::Ref<engine::UILabel> label;
    bool touchEnabled = true;     // the touch area takes touches
    int lastLabel = -1;           // the number last shown; -1 before the first

    void MakeEnabled();
    void MakeDisabled();
    void InUse();
    void SetLabel(int number);
};
