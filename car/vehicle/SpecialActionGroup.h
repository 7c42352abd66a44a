#pragma once
// The scene's special buttons; the input relay's special key presses the active one.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SpecialActionGroup : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> specialbuttons;

    // Found in the scene on first use; null when there is none.
    static SpecialActionGroup* instance();
    // Sends "OnPress" (true) to the first special button whose object is active.
    void FireActiveAction();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnDestroyed() override;

private:
    static engine::Ref<SpecialActionGroup> instance_;
};
