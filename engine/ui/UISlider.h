#pragma once
// A slider: pressing or dragging on its box sets a value 0..1 (in steps when asked), the
// foreground is sized and the thumb moved to match, and changes go to functionName on
// eventReceiver and to onValueChange.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/KeyCode.h"
#include "engine/Vector2.h"

namespace engine {

class UISlider : public Behaviour {
public:
    enum class Direction { Horizontal, Vertical };

    UISlider();
    UISlider(const UISlider& o)
        : Behaviour(o), foreground(o.foreground), thumb(o.thumb), direction(o.direction), eventReceiver(o.eventReceiver),
          functionName(o.functionName), numberOfSteps(o.numberOfSteps), fullSize(o.fullSize), value_(o.value_) {}

    Ref<Transform> foreground;
    Ref<Transform> thumb;
    Direction direction = Direction::Horizontal;
    Ref<GameObject> eventReceiver;
    std::string functionName = "OnSliderChange";
    int numberOfSteps = 0;
    // The foreground's size at full value (its local scale when the slider starts).
    Vector2 fullSize;
    Event<float> onValueChange;

    static UISlider* current;

    float sliderValue() const;
    void SetSliderValue(float v) { Set(v, false); }
    float rawValue() const { return value_; }
    void ForceUpdate() { Set(value_, true); }

    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnKey(KeyCode key);
    void RemapReferences(const ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    void Init();
    void Set(float value, bool force);
    void UpdateDrag();
    bool inited_ = false;
    float value_ = 1.0f;
    float applied_ = -1.0f;
};

} // namespace engine
