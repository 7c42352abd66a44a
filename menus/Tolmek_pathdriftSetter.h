#pragma once
// The older path chooser: stores the chosen path and shows which paths of the chosen scene
// are locked.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Tolmek_pathdriftSetter : public engine::Behaviour {
public:
    Tolmek_pathdriftSetter();
    Tolmek_pathdriftSetter(const Tolmek_pathdriftSetter&) = default;

    engine::Ref<engine::GameObject> root;   // its direct children are the path items

    void OnSelectItem(engine::GameObject* level);
    void detectunlocked();

protected:
    void OnStart() override { detectunlocked(); }
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(root); }
};
