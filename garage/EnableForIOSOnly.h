#pragma once
// Objects that exist only on iPhone: elsewhere they are switched off at start.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class EnableForIOSOnly : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> list;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(list); }

protected:
    void OnStart() override;
};
