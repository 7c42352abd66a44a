#pragma once
// A screen overlay: the root of a tree of rect objects whose rectangle is the screen in
// pixels (y up from the bottom-left). Canvases draw by sortingOrder, higher on top. A canvas
// inside another is an ordinary rect object of the outer one.
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    int sortingOrder = 0;

    // Live canvases, oldest first.
    static const std::vector<Canvas*>& All();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

} // namespace engine
