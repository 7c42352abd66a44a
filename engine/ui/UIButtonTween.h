#pragma once
// A button that plays the tweens of a target: a click activates the target when it is
// inactive, then toggles every tween on it (and on its children with includeChildren). The
// tweens run in real time, so this works while the game is paused.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {

class UIButtonTween : public Behaviour {
public:
    UIButtonTween();
    UIButtonTween(const UIButtonTween&) = default;

    // None: the button's own object.
    Ref<GameObject> tweenTarget;
    bool includeChildren = false;

    void Play();

protected:
    void RemapReferences(const ReferenceMap& map) override;

private:
    void OnClick();
};

} // namespace engine
