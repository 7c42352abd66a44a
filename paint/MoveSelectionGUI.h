#pragma once
// The frame that marks the chosen swatch, wheel or prop: moved onto the chosen object,
// sitting on it as it sat on the previous one, with a sound when the choice changes.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
}

class MoveSelectionGUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectionUI;
    std::shared_ptr<engine::AudioClip> selectionSound;
    float volume = 1.0f;
    float pitch = 1.0f;
    engine::Ref<engine::GameObject> oldSelected;

    void Select(engine::GameObject* obj);

protected:
    void OnStart() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void HideFrame();
};
