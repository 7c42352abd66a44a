#pragma once
// The garage's photo mode. So far what its entry button and hide button use.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DirectorGarage : public engine::Behaviour {
public:
    static engine::Ref<DirectorGarage> instance;

    std::vector<engine::Ref<engine::GameObject>> enableGui;
    bool snapShotMode = false;
    bool isOpen = false;

    void Open();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
