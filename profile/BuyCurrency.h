#pragma once
// The currency shop screen: its two tabs, its balance labels and the instance the store
// refreshes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UIRadioButton;

class BuyCurrency : public engine::Behaviour {
public:
    static engine::Ref<BuyCurrency> Instance;

    engine::Ref<UIRadioButton> goldButton;
    engine::Ref<UIRadioButton> creditsButton;
    engine::Ref<engine::UILabel> coinsLabel;   // optional
    engine::Ref<engine::UILabel> gemsLabel;    // optional

    void UpdateLabel();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
