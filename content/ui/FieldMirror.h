#pragma once
// Shows what is typed into a dynamic field in the theme's font, with a caret while the field is
// selected (the field's own label stays hidden); an optional hint shows while it is empty.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIInputDynamic;
namespace engine {
class GameObject;
class UILabel;
}

namespace content::theme {

class FieldMirror : public engine::Behaviour {
public:
    engine::Ref<UIInputDynamic> field;
    engine::Ref<engine::UILabel> shown;
    engine::Ref<engine::GameObject> hint;

protected:
    void OnLateFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace content::theme
