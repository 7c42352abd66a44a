#include "car/input/ControlsLayout.h"

void ControlsLayout::Scale(float delta) {
    lastScale = delta;
    ++scaleCalls;
}
