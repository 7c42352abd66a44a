#pragma once
// A short "checking connection" label: each time it is shown it switches the online
// controller to its first state, then hides itself after a second.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine { class UILabel; }

class ConnectingTesting : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> message;

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(message); }

private:
    engine::Routine Check();
};
