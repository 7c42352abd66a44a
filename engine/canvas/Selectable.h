#pragma once
// A control of the canvas model that the event system can select; AllActive lists the
// active ones in activation order.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class Sprite;

// The sprites a selectable shows in its states other than normal.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public Behaviour {
public:
    Selectable() = default;
    Selectable(const Selectable& other);
    ~Selectable() override;

    bool interactable = true;
    SpriteState spriteState;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    static const std::vector<Selectable*>& AllActive();
    // The nearest active interactable selectable whose rect centre lies above (below) this one's.
    Selectable* FindAbove() const;
    Selectable* FindBelow() const;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    Selectable* FindVertical(float direction) const;
};

} // namespace engine
