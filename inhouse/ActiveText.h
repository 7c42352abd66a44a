/*
 * Declares the strip as a component that receives clicks and size changes; its state is the
 * visibility flag, a timer and the handle of the slide in progress, while other fields set the
 * side, distance, timing and tween methods.
 */
#pragma once
// A text strip that slides into view when its text changes or when tapped, turns its
// arrow, and slides most of the way out again after visibleDuration or on the next tap.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/canvas/CanvasEvents.h"
#include "inhouse/InhouseUITweener.h"

namespace engine {
class CanvasGroup;
class CanvasText;
class RectTransform;
}

namespace QVStandardExt::HUD {

class ActiveText : public engine::Behaviour, public engine::PointerClickHandler, public engine::RectSizeHandler {
public:
    enum class EntryPosition { Up = 0, Right = 1, Down = 2, Left = 3 };

    engine::Ref<engine::CanvasText> text;
    // May still be empty: Rect() fills it on first use, as SetGroupAlpha does m_canvas, so go
    // through those methods.
    engine::Ref<engine::RectTransform> m_Rect;
    engine::Ref<engine::CanvasGroup> m_canvas;
    bool _visible = false;
    engine::Ref<engine::RectTransform> arrowTrans;
    // Counted in unscaled time from the last SetVisible(true).
    float visibleDuration = 60.0f;
    float visibleTimer = 0.0f;
    // Share of the strip's width or height by which it is moved when hidden.
    float outPercent = 0.6f;
    float animStepDuration = 0.2f;
    UITweener::Method entryMethod = UITweener::Method::Linear;
    UITweener::Method exitMethod = UITweener::Method::Linear;
    EntryPosition entryPosition = EntryPosition::Up;
    // The full offset, before outPercent is applied.
    engine::Vector2 _outPostion;
    engine::RoutineHandle animRoutine;

    std::string TextStr() const;
    void SetTextStr(const std::string& value);
    bool Visible() const { return _visible; }
    void SetVisible(bool value);
    engine::Vector2 outPostion();

    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnRectSizeChanged() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    engine::RectTransform* Rect();
    void SetGroupAlpha(float alpha);
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    // Keeps the error about a missing CanvasGroup to one per component.
    bool loggedNoGroup_ = false;
};

} // namespace QVStandardExt::HUD
