/*
 * Keeps a process-wide list of active selectables and searches it for the nearest neighbour above
 * or below. Activation adds an entry; deactivation, destruction and the destructor each remove it,
 * so the raw pointers do not outlive their objects. The search compares world-space rect centres.
 */
#include "engine/canvas/Selectable.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/canvas/RectTransform.h"

namespace engine {
namespace {

// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<Selectable*>& Active() {
    static auto* list = new std::vector<Selectable*>;
    return *list;
}

Vector3 CentreOf(const Selectable& s) {
    const auto* rt = s.GetComponent<RectTransform>();
    if (!rt) return s.transform()->position();
    const auto c = rt->GetWorldCorners();
    // Bottom-left and top-right are opposite corners, so their average is the centre even when the
    // rect is rotated.
    return (c[0] + c[2]) * 0.5f;
}

} // namespace

Selectable::Selectable(const Selectable& other) : Behaviour(other), interactable(other.interactable) {}
Selectable::~Selectable() { std::erase(Active(), this); }

const std::vector<Selectable*>& Selectable::AllActive() { return Active(); }

void Selectable::OnCreate() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Selectable::OnActivated() {
    // The check keeps a repeated activation from listing the object twice.
    if (std::find(Active().begin(), Active().end(), this) == Active().end()) Active().push_back(this);
}

void Selectable::OnDeactivated() { std::erase(Active(), this); }
void Selectable::OnDestroyed() { std::erase(Active(), this); }

Selectable* Selectable::FindAbove() const { return FindVertical(1.0f); }
Selectable* Selectable::FindBelow() const { return FindVertical(-1.0f); }

Selectable* Selectable::FindVertical(float direction) const {
    const Vector3 from = CentreOf(*this);
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* other : Active()) {
        if (other == this || !other->IsInteractable()) continue;
        const Vector3 to = CentreOf(*other);
        // Multiplying by direction lets one test serve both ways: searching down, an offset of -30
        // becomes 30 and passes. Centres at equal height are skipped.
        if ((to.y - from.y) * direction <= 0.0f) continue;
        const float d = (to - from).sqrMagnitude();
        // Distance includes sideways offset, and on a tie the earlier activated one stays.
        if (d < bestDistance) { bestDistance = d; best = other; }
    }
    return best;
}

} // namespace engine
