#pragma once
// The room browser's search field: each new text it holds becomes the list's filter.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIInput;
}
class PhotonNetworkHostsFiller;

class HostsFilter : public engine::Behaviour {
public:
    engine::Ref<engine::UIInput> input;          // on this object when not set
    engine::Ref<PhotonNetworkHostsFiller> filler;   // the live browser's when not set
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;
};
