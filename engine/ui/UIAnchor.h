#pragma once
// Keeps its object at a side or corner of the screen (or of a widget or a clipping panel),
// plus a relative and a pixel offset; z stays as it is.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

namespace engine {

class Camera;
class UIPanel;
class UIWidget;

class UIAnchor : public Behaviour {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Ref<Camera> uiCamera;            // the camera of the object's layer when unset
    Ref<UIWidget> widgetContainer;
    Ref<UIPanel> panelContainer;
    Side side = Side::Center;
    bool halfPixelOffset = true;
    bool runOnlyOnce = false;
    Vector2 relativeOffset;          // shares of the container's size
    Vector2 pixelOffset;

    void Reposition();

protected:
    void OnStart() override { Reposition(); }
    void OnFrame() override;
private:
    bool done_ = false;
};

// Scales its object to a share of the screen (or container) size.
class UIStretch : public Behaviour {
public:
    enum class Style { None, Horizontal, Vertical, Both, BasedOnHeight };
    Ref<Camera> uiCamera;
    Ref<UIWidget> widgetContainer;
    Style style = Style::None;
    Vector2 relativeSize{1.0f, 1.0f};
    void Restretch();
protected:
    void OnFrame() override { Restretch(); }
};

} // namespace engine
