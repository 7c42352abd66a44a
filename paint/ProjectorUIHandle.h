#pragma once
// A handle of the classic editor: hands its canvas events (drags, clicks) to the editor's
// move or rotate-and-scale operation.
#include "engine/Behaviour.h"
#include "engine/canvas/CanvasEvents.h"

class ProjectorUIHandle : public engine::Behaviour, public engine::DragHandler, public engine::PointerClickHandler {
public:
    enum class Kind { Move, RotateScale };
    Kind kind = Kind::Move;

    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerClick(const engine::PointerEvent& event) override;
};
