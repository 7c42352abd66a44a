#pragma once
// A leftover component with no behaviour: it reports that it is still in use.
#include "engine/Behaviour.h"

class LocalizedImage : public engine::Behaviour {
protected:
    void OnActivated() override;
};
