#pragma once
// The language chooser's keyboard order: the arrow keys move along the row of tiles, Tab
// leaves the row for "continue" and comes back to the chosen tile, as in a group of radio
// buttons. Runs after the navigator has read the frame's keys.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LanguageButton;
class SelectLanguageGui;

namespace content {

class LanguageChooserKeys : public engine::Behaviour {
public:
    engine::Ref<SelectLanguageGui> gui;

protected:
    void OnLateFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool IsTile(const engine::GameObject* go) const;
    engine::GameObject* ChosenTile() const;

    engine::Ref<engine::GameObject> last_;
};

} // namespace content
