#pragma once
// The garage's car grid. So far only what the hidden-car list touches: the instance and the
// toolkit grid holding the car buttons.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/UIGrid.h"

class SelectCarGrid : public engine::Behaviour {
public:
    static engine::Ref<SelectCarGrid> instance;

    engine::Ref<engine::UIGrid> carsList;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
