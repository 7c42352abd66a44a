#pragma once
// The back key for screens shown outside the screen tree (the paint editor and its panels, the
// garage's paint panels): while its object is active and its target takes presses (shown with
// an enabled collider under an event camera), the back key with no screen of the tree open
// presses the target (as a click would) instead of pausing the race or asking to quit. Of
// several, the one activated last takes it.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BackKeyTarget : public engine::Behaviour {
public:
    BackKeyTarget() = default;
    BackKeyTarget(const BackKeyTarget& o) = default;
    ~BackKeyTarget() override;

    engine::Ref<engine::GameObject> target;   // the pressed object; null: its own object

    // Presses the target of the one shown last; false when none is shown.
    static bool PressShown();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    std::uint64_t shownAt_ = 0;
};
