#pragma once
// An arrow of the garage carousel: steps the selection left or right (wrapping when loopNext),
// or nudges the carousel at an edge.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class UIGridSelected;

class scrollerNextButton : public engine::Behaviour {
public:
    enum class NextType { Left = 0, Right = 1, Bottom = 2, Top = 3 };

    scrollerNextButton();

    NextType type = NextType::Right;
    float boarderShift = 0.0f;
    bool loopNext = false;
    engine::Ref<UIGridSelected> grid;
    engine::Vector3 temp;

    void OnClick();
    // The carousel's selection is a car whose lock key reads "true".
    bool IsSelectedCarLocked() const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
