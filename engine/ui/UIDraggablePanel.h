#pragma once
// A scroll view: dragging moves the clipped panel's content (the panel moves, its clip
// rectangle moves back, so the window stays put), with momentum; released outside its
// content bounds it springs back inside (SpringPanel). Scroll bars follow.
#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Event.h"
#include "engine/ui/IgnoreTimeScale.h"

namespace engine {

class UIPanel;
class UIScrollBar;

class UIDraggablePanel : public IgnoreTimeScale {
public:
    enum class DragEffect { None, Momentum, MomentumAndSpring };
    enum class ShowCondition { Always, OnlyIfNeeded, WhenDragging };

    UIDraggablePanel() = default;
    UIDraggablePanel(const UIDraggablePanel& o)
        : IgnoreTimeScale(o), restrictWithinPanel(o.restrictWithinPanel), disableDragIfFits(o.disableDragIfFits),
          dragEffect(o.dragEffect), scale(o.scale), scrollWheelFactor(o.scrollWheelFactor),
          momentumAmount(o.momentumAmount), relativePositionOnReset(o.relativePositionOnReset),
          horizontalScrollBar(o.horizontalScrollBar), verticalScrollBar(o.verticalScrollBar),
          showScrollBars(o.showScrollBars) {}

    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    Vector3 scale{1.0f, 1.0f, 0.0f};      // which axes move
    float scrollWheelFactor = 0.0f;
    float momentumAmount = 35.0f;
    Vector2 relativePositionOnReset;
    Ref<UIScrollBar> horizontalScrollBar;
    Ref<UIScrollBar> verticalScrollBar;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
    Event<> onDragFinished;

    UIPanel* panel() const;
    // The content's bounds in the panel's space.
    Bounds bounds() const;
    bool shouldMoveHorizontally() const;
    bool shouldMoveVertically() const;

    void Press(bool pressed);
    // delta in screen pixels (the toolkit's drag notification).
    void Drag(Vector2 delta);
    void Scroll(float delta);
    // Moves the content back within the clip area (at once, or by spring); true when it had to.
    bool RestrictWithinBounds(bool instant);
    void MoveRelative(Vector3 relative);
    void MoveAbsolute(Vector3 absolute);
    void ResetPosition();
    void SetDragAmount(float x, float y, bool updateScrollbars);
    void UpdateScrollbars(bool recalculateBounds);
    bool pressed() const { return pressed_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    bool pressed_ = false;
    Vector3 momentum_;
    float scroll_ = 0.0f;
    Vector3 lastWorld_;
    std::vector<EventToken> tokens_;
    bool ignoreBars_ = false;
};

// On a scroll view's items: forwards presses, drags and scrolls to the view above.
class UIDragPanelContents : public Behaviour {
public:
    UIDragPanelContents();
    UIDragPanelContents(const UIDragPanelContents& o) = default;
    Ref<UIDraggablePanel> draggablePanel;
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);
private:
    UIDraggablePanel* Find();
};

// Springs a panel to a local position, moving its clip rectangle back the same way.
class SpringPanel : public IgnoreTimeScale {
public:
    Vector3 target;
    float strength = 10.0f;
    Event<> onFinished;
    static SpringPanel* Begin(GameObject* go, Vector3 position, float strength);
protected:
    void OnFrame() override;
};

} // namespace engine
