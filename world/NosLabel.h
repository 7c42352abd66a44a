#pragma once
// Shows the player's NOS count on the label of its object. The currency counters walk `all`.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UILabelDynamic;

class NosLabel : public engine::Behaviour {
public:
    static inline std::vector<engine::Ref<NosLabel>> all;

    engine::Ref<UILabelDynamic> ld;

    void Set(int value);

protected:
    void OnStart() override;
    void OnDestroyed() override;
};
