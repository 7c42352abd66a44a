#pragma once
// One button of the garage's livery row.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
struct Livery;

class LiveryButton : public engine::Behaviour {
public:
    LiveryButton();

    engine::Ref<engine::UILabel> displayName;   // the default caption
    Livery* livery = nullptr;

    void Setup(Livery* value);
    void Highlight();
    void OnClick();

    void RemapReferences(const engine::ReferenceMap& map) override;
};
