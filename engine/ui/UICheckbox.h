#pragma once
// A checkbox (a radio button when it has a radio root): a click toggles it, its check
// widget shows the state, and changes reach functionName on eventReceiver and onStateChange.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"

namespace engine {

class UIWidget;

class UICheckbox : public Behaviour {
public:
    UICheckbox();
    UICheckbox(const UICheckbox& o)
        : Behaviour(o), checkSprite(o.checkSprite), startsChecked(o.startsChecked), radioButtonRoot(o.radioButtonRoot),
          optionCanBeNone(o.optionCanBeNone), eventReceiver(o.eventReceiver), functionName(o.functionName),
          instantTween(o.instantTween), checked_(o.checked_), started_(o.started_) {}

    Ref<UIWidget> checkSprite;
    bool startsChecked = true;
    Ref<Transform> radioButtonRoot;     // checkboxes under it form one radio group
    bool optionCanBeNone = false;
    Ref<GameObject> eventReceiver;
    std::string functionName = "OnActivate";
    bool instantTween = false;
    Event<bool> onStateChange;

    // The checkbox whose change is being announced.
    static UICheckbox* current;

    bool isChecked() const { return checked_; }
    void SetChecked(bool state);
    void OnClick();

protected:
    void OnStart() override;

private:
    void Set(bool state);
    bool checked_ = false;
    bool started_ = false;
};

} // namespace engine
