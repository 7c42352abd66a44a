#pragma once
// The currency shop screen: so far its balance labels and the instance the store refreshes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class BuyCurrency : public engine::Behaviour {
public:
    static engine::Ref<BuyCurrency> Instance;

    engine::Ref<engine::UILabel> coinsLabel;   // optional
    engine::Ref<engine::UILabel> gemsLabel;    // optional

    void UpdateLabel();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
