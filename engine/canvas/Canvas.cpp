#include "engine/canvas/Canvas.h"

#include <algorithm>

#include "engine/canvas/RectTransform.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<Canvas*>& Registry() {
    static auto* r = new std::vector<Canvas*>;
    return *r;
}
} // namespace

Canvas::Canvas(const Canvas& other) : Behaviour(other), sortingOrder(other.sortingOrder) {}
Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    Registry().push_back(this);
}

void Canvas::OnDestroyed() { std::erase(Registry(), this); }

} // namespace engine
