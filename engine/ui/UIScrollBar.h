#pragma once
// A scroll bar: a foreground sprite of size barSize (share of the background) placed at
// scrollValue along the background. Presses and drags on either move it; onChange reports.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Vector2.h"

namespace engine {

class UISprite;

class UIScrollBar : public Behaviour {
public:
    enum class Direction { Horizontal, Vertical };

    UIScrollBar() = default;
    UIScrollBar(const UIScrollBar& o)
        : Behaviour(o), background(o.background), foreground(o.foreground), direction(o.direction), inverted(o.inverted),
          value_(o.value_), size_(o.size_) {}

    Ref<UISprite> background;
    Ref<UISprite> foreground;
    Direction direction = Direction::Horizontal;
    bool inverted = false;
    Event<UIScrollBar*> onChange;

    float scrollValue() const { return value_; }
    void SetScrollValue(float v);
    float barSize() const { return size_; }
    void SetBarSize(float v);
    float alpha() const;
    void SetAlpha(float a);
    void ForceUpdate();
    // A copied bar moves the copy's own sprites.
    void RemapReferences(const ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    void Press(GameObject* go, bool pressed);
    void Drag(GameObject* go, Vector2 delta);
    void Reposition(Vector2 screenPos);
    float value_ = 0.0f;
    float size_ = 1.0f;
    float grabOffset_ = 0.0f;
    std::vector<EventToken> tokens_;
};

} // namespace engine
