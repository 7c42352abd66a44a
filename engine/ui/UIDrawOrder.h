#pragma once
// Which widgets a camera draws, and in what order. A widget and a camera belong to their
// interface root: the nearest object at or above them with a UIRoot, else the top of their
// hierarchy. A root's widgets are drawn by the enabled cameras inside that root that see their
// layer (a root whose camera is off is not drawn); a root with no camera for the layer is drawn
// by one host camera of the layer, the first to draw among those that take interface events
// (else among all that see the layer). A camera's
// widgets keep the screen tree's order: roots, then panels in hierarchy order, then widget
// depth within a panel (the order widgets were made among equal depths).
#include <vector>

namespace engine {

class Camera;
class UIWidget;

class UIDrawOrder {
public:
    // The live, visible widgets camera draws, in drawing order, into out (cleared first).
    static void Collect(Camera& camera, std::vector<UIWidget*>& out);
};

} // namespace engine
