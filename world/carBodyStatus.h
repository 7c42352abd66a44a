#pragma once
// Per-wheel health display of a car. A placeholder: it holds its settings and reports that
// it is still in use.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
class CarMain;
namespace engine { class Transform; class UILabel; }

class carBodyStatus : public engine::Behaviour {
public:
    float wheelMaxHealth = 1000.0f;
    engine::Ref<CarMain> mainCar;
    engine::Ref<CarControl> carCtrl;
    engine::Ref<engine::Transform> wfl, wfr, wrl, wrr;
    engine::Ref<engine::UILabel> wfl_label, wfr_label, wrl_label, wrr_label;
    float wfl_maxHealth = 0.0f, wfr_maxHealth = 0.0f, wrl_maxHealth = 0.0f, wrr_maxHealth = 0.0f;

    void OnStart() override;
};
